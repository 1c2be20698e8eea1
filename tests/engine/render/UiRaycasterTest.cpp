/*
 * Checks which UI object a point on the 1920 x 1080 reference canvas hits, and how that answer
 * serves clicks and local coordinates. Points and rectangles share the canvas's lower-left origin,
 * so expected hits can be worked out from the numbers passed to panel(). The tests go from
 * stacking order, through turned and scaled rectangles, to taps sent through the world's input and
 * event system, and end with the conversion of a point into a rectangle's own space.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

TEST(UiRaycaster, PicksTheTopmostRaycastTarget) {
  test::UiScene s;
  // The canvases are created in the order 5, 10, 7, so going by creation order instead of sorting
  // order would be found out.
  Canvas* low = s.canvas("Low", 5);
  Canvas* high = s.canvas("High", 10);
  Canvas* mid = s.canvas("Mid", 7);
  Image* back = s.panel(low->object(), "Back", {0, 0, 1000, 1000}, kGrey);
  Image* front = s.panel(low->object(), "Front", {100, 100, 300, 300}, kGrey);
  Image* child = s.panel(back->object(), "Child", {600, 600, 200, 200}, kGrey);
  Image* top = s.panel(high->object(), "Top", {700, 100, 200, 200}, kGrey);
  Image* glass = s.panel(mid->object(), "Glass", {0, 0, 1920, 1080}, kGrey);
  // The glass covers the whole canvas above Low; as a target it would take the hits meant for
  // Back, Front and Child.
  glass->raycastTarget = false;
  s.label(high->object(), "Caption", {100, 100, 300, 300}, "字", kGrey);  // texts let rays through

  // Child sits at 600,600 because its parent starts at 0,0. The last point is half a unit beyond
  // Back's right edge at 1000.
  struct Case {
    Vec2 point;
    SceneObject* expected;
  } cases[] = {
      {{50, 50}, &back->object()},  {{200, 200}, &front->object()}, {{700, 700}, &child->object()},
      {{800, 200}, &top->object()}, {{1500, 900}, nullptr},         {{1000.5f, 500}, nullptr},
  };
  for (const Case& k : cases) EXPECT_EQ(raycastUi(s.world, k.point), k.expected) << k.point.x << "," << k.point.y;

  top->object().setActive(false);
  EXPECT_EQ(raycastUi(s.world, {800, 200}), &back->object());
  front->raycastTarget = false;
  EXPECT_EQ(raycastUi(s.world, {200, 200}), &back->object());
}

TEST(UiRaycaster, RotatedAndScaledRectangles) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Image* img = s.panel(c->object(), "Diamond", {0, 0, 200, 200}, kGrey);
  Transform& t = img->transform();
  // panel() anchors to the lower-left corner; anchors and pivot at one half with position 0 put
  // the centre at 960,540 and make the image turn about it.
  t.setAnchorMin({0.5f, 0.5f});
  t.setAnchorMax({0.5f, 0.5f});
  t.setPivot({0.5f, 0.5f});
  t.setAnchoredPosition({0, 0});
  t.setLocalEulerAngles({0, 0, 45});
  t.setLocalScale({2, 2, 1});
  // Centre 960,540; a 400 x 400 square turned 45 degrees reaches 282 units along each axis.
  EXPECT_EQ(raycastUi(s.world, {960 + 270, 540}), &img->object());
  // Unturned, the square would reach 200 units each way and contain this point, while the points
  // 270 away would miss. Turned, it ends where the two offsets add up to about 283, and 195 + 195
  // = 390 is outside.
  EXPECT_EQ(raycastUi(s.world, {960 + 195, 540 + 195}), nullptr) << "outside the diamond's edge";
  EXPECT_EQ(raycastUi(s.world, {960, 540 - 270}), &img->object());
}

TEST(UiRaycaster, DrivesButtonClicksThroughTheEventSystem) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Image* face = s.panel(c->object(), "Button", {800, 400, 300, 120}, kGrey);
  auto* button = face->object().addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  s.world.events().setRaycaster(uiRaycaster());
  // Press and release each get a step of their own, so the event system sees both states.
  auto tap = [&](Vec2 p) {
    s.world.input().setPointer(p, true);
    s.world.step(1.0f / 64);
    s.world.input().setPointer(p, false);
    s.world.step(1.0f / 64);
  };
  tap({900, 450});
  EXPECT_EQ(clicks, 1);
  tap({700, 450});
  EXPECT_EQ(clicks, 1);
}

TEST(UiRaycaster, ReferencePointsInARectanglesOwnSpace) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Image* board = s.panel(c->object(), "Board", {400, 200, 800, 600}, kGrey);
  board->transform().setLocalScale({2, 2, 1});
  Vec3 l;
  // The scale works from the lower-left pivot: (600 - 400) / 2 = 100 and (300 - 200) / 2 = 50.
  ASSERT_TRUE(uiPointToLocal(s.world, board->object(), {600, 300}, l));
  EXPECT_NEAR(l.x, 100, 1e-3);
  EXPECT_NEAR(l.y, 50, 1e-3);
  // Turned and scaled: a child centred at the local point is drawn under the point.
  board->transform().setLocalEulerAngles({0, 0, 30});
  ASSERT_TRUE(uiPointToLocal(s.world, board->object(), {700, 500}, l));
  Image* dot = s.panel(board->object(), "Dot", {0, 0, 4, 4}, kGrey);
  // Without the centred pivot the local position would place the dot's corner, not its middle.
  dot->transform().setPivot({0.5f, 0.5f});
  dot->transform().setLocalPosition(l);
  EXPECT_EQ(raycastUi(s.world, {700, 500}), &dot->object());
  // The board's scale makes the dot 8 units wide, so its corners reach less than 6 units from the
  // centre and a point 10 away hits the board.
  EXPECT_EQ(raycastUi(s.world, {700, 510}), &board->object());
  // An object created outside any canvas has no such space, and the call reports that by returning
  // false.
  EXPECT_FALSE(uiPointToLocal(s.world, *s.world.createObject("Loose"), {0, 0}, l));
}

}  // namespace
}  // namespace engine
