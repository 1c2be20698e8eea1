#pragma once
// A resizable SDL2 window showing the software renderer's frames. A frame whose draw list is the
// same as the last one's is not drawn or presented again; present() then only waits for the next.
// The reference canvas (1920 x 1080) is scaled to fit the window and letterboxed. The mouse is
// the primary pointer and touch 0, Escape the back key. present() paces frames to the app's
// target frame rate (60 when unset). Frames draw through an accelerated SDL_Renderer
// (SdlRenderer) as RendererChoice decides, drawWith or PINYIN_RENDERER=auto|gpu|software;
// screenshots always come from the software renderer.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/RendererChoice.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

class SdlRenderer;

class SdlBackend : public Backend {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    std::string title = "拼音";
    SoftwareRenderer::Options renderer;
    RendererSetting drawWith = RendererSetting::Auto;  // PINYIN_RENDERER, when set, overrides
  };

  // Opens the window, sets the app's screen size to the reference canvas and installs the UI
  // raycaster. Throws std::runtime_error when no window can open (no display).
  explicit SdlBackend(World& world);
  SdlBackend(World& world, Options options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool pollEvents(World& world) override;
  void present(World& world) override;
  bool screenshot(World& world, const std::filesystem::path& file) override;
  bool paced() const override { return true; }

  SoftwareRenderer& renderer() { return renderer_; }
  // True when frames draw through the SDL renderer.
  bool drawsOnGpu() const { return gpu_ != nullptr; }
  // Real seconds between the last two presents, capped at 1/3 s; one target frame before that.
  float frameDelta() const { return frameDelta_; }
  // Frames presented so far; a frame the same as the last one is not presented again.
  long presentedFrames() const { return presented_; }
  // The pixels the window shows now, read back from the SDL renderer (for checks; slow).
  std::optional<PixelImage> shownPixels() const;
  // Window size in screen coordinates.
  int windowWidth() const;
  int windowHeight() const;
  void setWindowSize(int width, int height);
  // Puts a left mouse button press or release at a reference point into the window's event
  // queue, as the mouse makes it; the next pollEvents() takes it. False when SDL refuses it.
  bool queueMouseButton(Vec2 reference, bool down);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SoftwareRenderer renderer_;
  std::unique_ptr<SdlRenderer> gpu_;  // destroyed before the SDL renderer it draws on
  float frameDelta_ = 1.0f / 60;
  long presented_ = 0;
};

}  // namespace engine
