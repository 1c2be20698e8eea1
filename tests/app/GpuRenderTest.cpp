// The SDL_Renderer backend draws the real scenes as the software renderer does: the same frame
// within a small tolerance, read back from SDL's own software renderer on a surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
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

  // A picture of the current scene wider than 64 pixels.
  std::shared_ptr<engine::Sprite> anyPicture() {
    std::shared_ptr<engine::Sprite> picture;
    world().forEachObject([&](engine::SceneObject& o) {
      if (auto* img = o.getComponent<engine::Image>();
          !picture && img && img->sprite && img->sprite->texture && img->sprite->texture->width() > 64)
        picture = img->sprite;
    });
    return picture;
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
  std::shared_ptr<engine::Sprite> picture = anyPicture();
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

TEST_F(GpuRenderTest, WorldSpritesAndLinesMatchTheSoftwareFrames) {
  boot();
  step(4);
  world().loadScene("pinyin_map");
  step(4);
  ASSERT_EQ(scene(), "pinyin_map");
  std::shared_ptr<engine::Sprite> picture = anyPicture();
  ASSERT_NE(picture, nullptr);
  // The map's canvases would cover the world; a small panel and text stay above it.
  world().forEachObject([](engine::SceneObject& o) {
    if (auto* c = o.getComponent<engine::Canvas>()) c->setEnabled(false);
  });
  engine::SceneObject* ui = world().createObject("ui");
  ui->addComponent<engine::Canvas>();
  engine::SceneObject* note = world().createObject("note", ui);
  note->transform().setSizeDelta({500, 120});
  note->addComponent<engine::Image>()->color = {0.2f, 0.3f, 0.9f, 0.7f};
  auto* noteText = world().createObject("text", note)->addComponent<engine::Text>();
  noteText->text = "写一写 xiě";
  noteText->fontSize = 60;
  if (!engine::Camera::main(world())) {
    engine::SceneObject* cam = world().createObject("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
  }
  // World sprites: turned and tinted, mirrored, and one half see-through behind a line.
  auto sprite = [&](const char* name, engine::Vec3 at, float degrees, float scale, engine::Color tint, bool flipX) {
    engine::SceneObject* o = world().createObject(name);
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(engine::Quat::euler(0, 0, degrees));
    o->transform().setLocalScale({scale, scale, 1});
    auto* r = o->addComponent<engine::SpriteRenderer>();
    r->sprite = picture;
    r->color = tint;
    r->flipX = flipX;
    return r;
  };
  // (SDL 2.26's software renderer, the one compared with here, crashes on a textured triangle
  // far larger than its target, so these stay within the frame.)
  sprite("turned", {-4, 1, 0}, 25, 0.4f, {1, 0.8f, 0.6f, 1}, false);
  sprite("mirrored", {4, -1, 0}, 0, 0.35f, {1, 1, 1, 1}, true)->sortingOrder = 2;
  sprite("faint", {0, 0, 0}, -10, 0.5f, {0.5f, 1, 0.5f, 0.5f}, false)->sortingOrder = 1;
  // Lines: a zigzag narrowing and changing colour, a thin one, a see-through closed loop, and a
  // stroke half written.
  auto line = [&](const char* name, std::vector<engine::Vec3> points, float w0, float w1, engine::Color c0,
                  engine::Color c1) {
    engine::SceneObject* o = world().createObject(name);
    auto* l = o->addComponent<engine::LineRenderer>();
    l->setPositions(std::move(points));
    l->setWidth(w0, w1);
    l->setColors(c0, c1);
    l->sortingOrder = 3;
    return l;
  };
  line("zigzag", {{-8, -4, 0}, {-5, 2, 0}, {-2, -3, 0}, {1, 3, 0}}, 0.5f, 0.1f, {1, 0, 0, 1}, {0, 0, 1, 1});
  line("thin", {{-9, 4.5f, 0}, {9, 3.5f, 0}}, 0.01f, 0.01f, {1, 1, 1, 1}, {1, 1, 1, 1});
  line("loop", {{2, -4, 0}, {7, -4, 0}, {7, 0, 0}, {2, 0, 0}}, 0.4f, 0.4f, {1, 1, 0, 0.5f}, {1, 1, 0, 0.5f})->loop =
      true;
  line("written", {{-6, 4, 0}, {0, 4, 0}, {0, -4, 0}}, 0.3f, 0.3f, {0, 0.6f, 0, 1}, {0, 0.6f, 0, 1})->setReveal(0.6f);
  step(1);
  expectClose(both("world sprites and lines"), "world sprites and lines");
}

TEST_F(GpuRenderTest, AnUnchangedFrameIsNotDrawnAgain) {
  boot();
  step(4);
  world().loadScene("pinyin_map");
  step(4);
  ASSERT_EQ(scene(), "pinyin_map");
  engine::Text* label = nullptr;
  engine::Image* panel = nullptr;
  for (const engine::UiDrawItem& item : engine::collectUiDrawList(world())) {
    if (auto* t = dynamic_cast<engine::Text*>(item.graphic); !label && t && !t->text.empty()) label = t;
    if (auto* i = dynamic_cast<engine::Image*>(item.graphic); !panel && i) panel = i;
  }
  ASSERT_NE(label, nullptr);
  ASSERT_NE(panel, nullptr);
  std::string tip = "提示";
  reference_.addOverlay([&](engine::SoftwareRenderer& g) {
    g.drawText(tip, {700, 170, 520, 80}, 40, 4, {1, 1, 1, 1});
  });
  engine::LineRenderer* stroke = nullptr;

  struct Case {
    const char* change;
    std::function<void()> apply;
    bool drawn;
  };
  const Case cases[] = {
      {"the first frame", [] {}, true},
      {"nothing", [] {}, false},
      {"a text", [&] { label->text += "!"; }, true},
      {"a colour", [&] { panel->color.a *= 0.5f; }, true},
      {"a place",
       [&] {
         panel->transform().setAnchoredPosition(panel->transform().anchoredPosition() + engine::Vec2{3, 0});
       },
       true},
      {"what an overlay draws", [&] { tip = "提示 tí shì"; }, true},
      {"nothing again", [] {}, false},
      {"a world line",
       [&] {
         engine::SceneObject* o = world().createObject("stroke");
         stroke = o->addComponent<engine::LineRenderer>();
         stroke->setPositions({{-2, 0, 0}, {2, 0, 0}});
       },
       true},
      {"nothing, with the line", [] {}, false},
      {"the line longer",
       [&] {
         stroke->setPositions({{-2, 0, 0}, {3, 1, 0}});
       },
       true},
      {"the line gone", [&] { stroke->object().setActive(false); }, true},
      {"nothing after it", [] {}, false},
  };
  for (const Case& c : cases) {
    c.apply();
    step(1);
    EXPECT_EQ(gpu_->renderIfChanged(world(), kW, kH), c.drawn) << c.change;
    if (!c.drawn) continue;
    // What it drew is the whole frame.
    engine::PixelImage drawn = gpu_->readPixels(kW, kH);
    gpu_->render(world(), kW, kH);
    EXPECT_EQ(drawn.rgba, gpu_->readPixels(kW, kH).rgba) << c.change;
    gpu_->renderIfChanged(world(), kW, kH);
  }
  EXPECT_FALSE(gpu_->renderIfChanged(world(), kW, kH));
  EXPECT_TRUE(gpu_->renderIfChanged(world(), kW / 2, kH / 2)) << "another size";
}

}  // namespace
}  // namespace pinyin::test
