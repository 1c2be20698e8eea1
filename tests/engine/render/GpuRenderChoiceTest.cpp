// Which renderer the window draws with: the choice before any driver loads and after SDL named
// the accelerated renderer it gave.
#include <gtest/gtest.h>

#include "engine/backend/RendererChoice.h"

namespace engine {
namespace {

TEST(GpuRenderChoice, GpuOnlyWhereARealOneDraws) {
  struct Case {
    const char* setting;  // PINYIN_RENDERER
    bool renderNode;
    const char* renderer;    // SDL's name for the accelerated renderer, "" when none was made
    const char* glRenderer;  // GL_RENDERER
    bool tries, keeps;
  } cases[] = {
      {"", false, "", "", false, false},  // no render node: no driver is loaded
      {"auto", false, "", "", false, false},
      {"", true, "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, true},
      {"", true, "opengles2", "Mali-G52 (Panfrost)", true, true},
      {"", true, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
      {"", true, "opengl", "softpipe", true, false},
      {"", true, "opengl", "Software Rasterizer", true, false},
      {"", true, "opengl", "", true, true},  // the driver would not say: a render node is there
      {"", true, "software", "", true, false},
      {"", true, "", "", true, false},  // SDL gave no accelerated renderer
      {"gpu", false, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true, true},
      {"gpu", true, "", "", true, false},
      {"software", true, "opengl", "AMD Radeon RX 6600", false, false},
      {"something", false, "", "", false, false},  // unknown words mean auto
      {"something", true, "opengl", "Intel(R) UHD Graphics 620 (KBL GT2)", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " node=" + (c.renderNode ? "1 " : "0 ") + c.renderer + " / " + c.glRenderer);
    RendererSetting setting = rendererSetting(c.setting);
    EXPECT_EQ(tryGpuRenderer(setting, c.renderNode), c.tries);
    if (c.tries) {
      EXPECT_EQ(keepGpuRenderer(setting, c.renderer, c.glRenderer), c.keeps);
    }
  }
}

}  // namespace
}  // namespace engine
