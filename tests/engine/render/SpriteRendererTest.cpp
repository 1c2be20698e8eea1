/*
 * Draws SpriteRenderer objects through a camera onto a 1920 x 1080 frame, where one reference unit
 * is one output pixel, and checks single pixels. SpriteScene sets up the camera and gives each
 * sprite the same picture, red and blue halves under a green band, so that a mirroring, a turn or
 * an overlap shows as a change of colour. Each check draws again after altering the scene, and the
 * alterations add up from one case to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "UiScene.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using test::Rgba;
Rgba at(const SoftwareRenderer& r, Vec2 ref) { return test::pixelAt(r, ref); }

bool near(Rgba a, Rgba b, int tol = 3) {
  for (size_t i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tol) return false;
  return true;
}

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBack{26, 26, 26, 255};

// 100 x 100 pixels: the left half red, the right half blue; the top rows green.
std::shared_ptr<Sprite> halves() {
  auto t = std::make_shared<Texture>();
  t->image = {100, 100, std::vector<uint8_t>(100 * 100 * 4, 255)};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t* p = t->image.rgba.data() + (y * 100 + x) * 4;
      // Rows are stored from the top, so the first ten show at the highest reference y.
      bool top = y < 10;
      p[0] = !top && x < 50 ? 255 : 0;
      p[1] = top ? 255 : 0;
      p[2] = !top && x >= 50 ? 255 : 0;
    }
  return Sprite::fromTexture(t);
}

struct SpriteScene : test::UiScene {
  SoftwareRenderer renderer;
  SpriteScene() {
    SceneObject* cam = world.createObject("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>();  // 100 reference pixels per unit, centre (960, 540)
  }
  SpriteRenderer* sprite(const std::string& name, Vec3 pos) {
    SceneObject* o = world.createObject(name);
    o->transform().setLocalPosition(pos);
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = halves();
    return s;
  }
  const SoftwareRenderer& draw() {
    renderer.render(world, 1920, 1080);
    return renderer;
  }
};

TEST(SpriteRenderer, DrawsInWorldSpaceThroughTheMainCamera) {
  SpriteScene s;
  // The sprite spans x 1110 to 1210 and y 590 to 690, with the green band from 680 up; the points
  // below are chosen from these ranges.
  SpriteRenderer* sr = s.sprite("Sprite", {2, 1, 0});  // centre at (1160, 640), 100 x 100
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec2 point;
    Rgba expected;
  } cases[] = {
      {"left half", [] {}, {1135, 630}, kRed},
      {"right half", [] {}, {1185, 630}, kBlue},
      {"top rows", [] {}, {1160, 686}, {0, 255, 0, 255}},
      {"outside", [] {}, {1220, 640}, kBack},
      {"flipX mirrors", [&] { sr->flipX = true; }, {1135, 630}, kBlue},
      {"flipY mirrors", [&] { sr->flipY = true; }, {1160, 595}, {0, 255, 0, 255}},
      {"tinted",
       [&] {
         // The flips are undone first, so red is back at this point. Half of 255 over half of 26
         // gives 141, and the other channels keep 13.
         sr->flipX = sr->flipY = false, sr->color = {1, 1, 1, 0.5f};
       },
       {1135, 630},
       {141, 13, 13, 255}},
      {"scaled",
       [&] {
         // The default colour has to be opaque white for pure blue to show. At double size the
         // sprite reaches x 1260, so 1250 is now inside.
         sr->color = {}, sr->transform().setLocalScale({2, 2, 1});
       },
       {1250, 630},
       kBlue},
      {"turned a half turn",
       [&] {
         // The scale of 2 stays in force, and the turn brings the red half to the right.
         sr->transform().setLocalEulerAngles({0, 0, 180});
       },
       {1250, 630},
       kRed},
      {"hidden", [&] { sr->setEnabled(false); }, {1135, 630}, kBack},
  };
  for (const Case& k : cases) {
    k.change();
    EXPECT_TRUE(near(at(s.draw(), k.point), k.expected)) << k.what;
  }
}

TEST(SpriteRenderer, SortingOrderThenDepth) {
  SpriteScene s;
  SpriteRenderer* a = s.sprite("A", {0, 0, 0});
  SpriteRenderer* b = s.sprite("B", {0.5f, 0, 0});
  // The overlap (x 960..1010) shows B's left (red) half over A's right (blue) half when B is on top.
  Vec2 overlap{1000, 530};
  EXPECT_TRUE(near(at(s.draw(), overlap), kRed)) << "later in the hierarchy draws on top";
  a->sortingOrder = 1;
  EXPECT_TRUE(near(at(s.draw(), overlap), kBlue)) << "higher order on top";
  // Equal orders again, so that only the depth can decide: B is now 11 units from the camera and A
  // 10.
  a->sortingOrder = 0;
  b->transform().setLocalPosition({0.5f, 0, 1});
  EXPECT_TRUE(near(at(s.draw(), overlap), kBlue)) << "farther from the camera goes under";
  // Without an active camera no sprite is drawn, not even A at the centre of the view.
  s.world.findObject("Main Camera")->setActive(false);
  EXPECT_TRUE(near(at(s.draw(), {960, 540}), kBack));
}

}  // namespace
}  // namespace engine
