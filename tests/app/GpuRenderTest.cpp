// The SDL_Renderer backend draws the real scenes as the software renderer does: the same frame
// within a small tolerance, read back from SDL's own software renderer on a surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widgets.h"
#include "support/AppFixture.h"

namespace pinyin::test {
namespace {

constexpr int kW = 1280, kH = 720;

struct Difference {
  double mean = 0;   // mean absolute difference per channel, 0..255
  double share = 0;  // pixels with a channel off by more than 64
};

Difference compare(const engine::PixelImage& a, const engine::PixelImage& b) {
  Difference d;
  size_t far = 0, n = a.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (int k = 0; k < 3; ++k) {
      int diff = std::abs(a.rgba[i * 4 + k] - b.rgba[i * 4 + k]);
      d.mean += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 64) ++far;
  }
  d.mean /= static_cast<double>(n * 3);
  d.share = static_cast<double>(far) / static_cast<double>(n);
  return d;
}

class GpuRenderTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    target_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    gpu_ = std::make_unique<engine::SdlRenderer>(target_, reference_);
  }
  void TearDown() override {
    gpu_.reset();
    if (target_) SDL_DestroyRenderer(target_);
    if (surface_) SDL_FreeSurface(surface_);
    AppFixture::TearDown();
  }

  // Both renderers draw the current frame; their difference, with the first frame's pixels equal
  // to a second one's (the cached textures draw the same).
  Difference both(const char* what) {
    const engine::PixelImage& soft = reference_.render(world(), kW, kH);
    gpu_->render(world(), kW, kH);
    engine::PixelImage first = gpu_->readPixels(kW, kH);
    EXPECT_TRUE(first.valid()) << what;
    size_t textures = gpu_->cachedTextures();
    EXPECT_GT(textures, 0u) << what;
    gpu_->render(world(), kW, kH);
    engine::PixelImage again = gpu_->readPixels(kW, kH);
    EXPECT_EQ(gpu_->cachedTextures(), textures) << what << ": a steady frame makes no new textures";
    EXPECT_EQ(first.rgba, again.rgba) << what;
    if (!first.valid() || first.rgba.size() != soft.rgba.size()) return {255, 1};
    Difference d = compare(soft, first);

    std::printf("%s: mean %.3f, far %.4f%%\n", what, d.mean, d.share * 100);
    return d;
  }

  engine::SoftwareRenderer reference_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* target_ = nullptr;
  std::unique_ptr<engine::SdlRenderer> gpu_;
};

void expectClose(Difference d, const char* what) {
  // Edges land within a pixel of the software ones and SDL filters on its own.
  EXPECT_LT(d.mean, 2.0) << what;
  EXPECT_LT(d.share, 0.012) << what;
}

TEST_F(GpuRenderTest, RealScenesMatchTheSoftwareFrames) {
  boot();
  step(4);
  ASSERT_EQ(scene(), "Welcome");
  expectClose(both("welcome"), "welcome");

  world().loadScene("pinyin_map");
  step(4);
  ASSERT_EQ(scene(), "pinyin_map");
  expectClose(both("map"), "map");

  // A picture of the map turned, scaled and tinted, over a turned panel and turned text, and an
  // overlay's panel and text on top.
  std::shared_ptr<engine::Sprite> picture;
  world().forEachObject([&](engine::SceneObject& o) {
    if (auto* img = o.getComponent<engine::Image>();
        !picture && img && img->sprite && img->sprite->texture && img->sprite->texture->width() > 64)
      picture = img->sprite;
  });
  ASSERT_NE(picture, nullptr);
  engine::SceneObject* root = world().createObject("turned");
  auto* canvas = root->addComponent<engine::Canvas>();
  canvas->sortingOrder = 100;
  auto place = [&](const char* name, engine::Vec2 at, engine::Vec2 size, float degrees) {
    engine::SceneObject* o = world().createObject(name, root);
    engine::Transform& t = o->transform();
    t.setAnchorMin({0, 0});
    t.setAnchorMax({0, 0});
    t.setAnchoredPosition(at);
    t.setSizeDelta(size);
    t.setLocalRotation(engine::Quat::euler(0, 0, degrees));
    return o;
  };
  auto* panel = place("panel", {700, 500}, {700, 360}, -12)->addComponent<engine::Image>();
  panel->color = {0.9f, 0.4f, 0.1f, 0.8f};
  auto* image = place("picture", {960, 540}, {520, 400}, 30)->addComponent<engine::Image>();
  image->sprite = picture;
  image->color = {0.4f, 0.8f, 1, 0.85f};
  auto* label = place("label", {1300, 700}, {600, 200}, 20)->addComponent<engine::Text>();
  label->text = "bā bá bǎ bà 拼音";
  label->fontSize = 80;
  label->alignment = 4;
  label->color = {0.1f, 0.1f, 0.5f, 1};
  reference_.addOverlay([](engine::SoftwareRenderer& g) {
    g.fillPanel({660, 150, 600, 120}, {0.2f, 0.2f, 0.2f, 0.9f}, 60);
    g.drawText("提示 tí shì", {700, 170, 520, 80}, 40, 4, {1, 1, 1, 1});
  });
  step(1);
  expectClose(both("turned and tinted"), "turned and tinted");
}

}  // namespace
}  // namespace pinyin::test
