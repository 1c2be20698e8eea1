/*
 * Renders LineRenderer objects through a camera and samples single pixels to check the width,
 * round ends, colour and width gradients, local positions and the case of too few points. The
 * checks run in sequence on one line object, so each part starts from the settings the part before
 * it left.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "UiScene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

using test::Rgba;
Rgba at(const SoftwareRenderer& r, Vec2 ref) { return test::pixelAt(r, ref); }

constexpr Rgba kBack{26, 26, 26, 255};

TEST(LineRenderer, DrawsRoundEndedSegmentsThroughTheMainCamera) {
  test::UiScene s;
  SceneObject* cam = s.world.createObject("Main Camera");
  cam->transform().setLocalPosition({0, 0, -10});
  cam->addComponent<Camera>();  // 100 reference pixels per unit, centre (960, 540)
  SceneObject* o = s.world.createObject("Line");
  auto* line = o->addComponent<LineRenderer>();
  line->setPositionCount(3);
  line->setPosition(0, {-2, 0, 0});  // (760, 540)
  line->setPosition(1, {2, 0, 0});   // (1160, 540)
  line->setPosition(2, {2, 2, 0});   // (1160, 740)
  line->setWidth(0.2f, 0.2f);        // 20 pixels
  line->setColors({0, 1, 0, 1}, {0, 1, 0, 1});
  SoftwareRenderer r;
  auto draw = [&] { r.render(s.world, 1920, 1080); };
  draw();
  // The half width is 10 pixels. Around the start at (760, 540), the point (754, 534) is 6 off
  // both ways, about 8.5 away, and is inked; (752, 532) is 8 off both ways, about 11.3 away, and
  // stays bare.
  struct Case {
    Vec2 point;
    bool inked;
  } cases[] = {
      {{960, 540}, true},   {{960, 548}, true},   {{960, 553}, false}, {{1160, 640}, true},
      {{1172, 640}, false}, {{753, 540}, true},   {{754, 534}, true},  {{752, 532}, false},  // the round start
      {{1166, 534}, true},  {{1168, 748}, false},  // the corner joins; the end is round
      {{1163, 746}, true},
  };
  for (const Case& k : cases) {
    Rgba p = at(r, k.point);
    EXPECT_EQ(p[1] > 200 && p[0] < 40, k.inked) << k.point.x << "," << k.point.y << " g=" << p[1];
  }

  // Colours and widths run from start to end; local positions follow the object.
  line->setPositionCount(2);
  line->setColors({1, 0, 0, 1}, {0, 0, 1, 1});
  // Widths of 10 and 50 pixels: at x 800, a tenth of the way along, the line is 14 wide and misses
  // a point 20 above its middle; at x 1120 it is 46 wide and covers it.
  line->setWidth(0.1f, 0.5f);
  draw();
  Rgba start = at(r, {770, 540}), end = at(r, {1150, 540});
  EXPECT_GT(start[0], 200);
  EXPECT_GT(end[2], 200);
  EXPECT_EQ(at(r, {800, 560}), kBack) << "thin near the start";
  EXPECT_GT(at(r, {1120, 560})[2], 100) << "wide near the end";

  line->useWorldSpace = false;
  o->transform().setLocalPosition({0, 3, 0});
  draw();
  EXPECT_EQ(at(r, {960, 540}), kBack);
  // Three units up is 300 pixels, from row 540 to 840. Halfway along, the colour is a mix of red
  // and blue, so their sum is tested.
  EXPECT_GT(at(r, {960, 840})[0] + at(r, {960, 840})[2], 200);

  line->setPositionCount(1);
  draw();
  EXPECT_EQ(at(r, {760, 840}), kBack) << "one point draws nothing";
}

}  // namespace
}  // namespace engine
