/*
 * Drives a simulated pointer over box colliders, one world step at a time, and compares the hook
 * calls with an expected list. frame() empties the shared journal, sets the pointer and steps;
 * Mouse components write to the journal during that step, and the returned copy is that frame's
 * record. Hover and press state carries over from frame to frame, so the order of the frame()
 * calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/WorldFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

using test::journal;
using test::note;

// Journals the mouse hooks as "<object>.<hook>" and pointer-down from the event system.
class Mouse : public Component, public ColliderMouseHandler {
 public:
  void onMouseDown() override { note(object().name() + ".down"); }
  void onMouseDrag() override { note(object().name() + ".drag"); }
  void onMouseUp() override { note(object().name() + ".up"); }
  void onMouseUpAsButton() override { note(object().name() + ".upAsButton"); }
  void onMouseEnter() override { note(object().name() + ".enter"); }
  void onMouseExit() override { note(object().name() + ".exit"); }
  void onMouseOver() override { note(object().name() + ".over"); }
  void onPointerDown(const PointerEvent&) override { note(object().name() + ".pointerDown"); }
};

// Camera at the origin, 100 screen pixels per world unit, the screen centre at (960, 540).
class ColliderPointer : public test::WorldFixture {
 public:
  ColliderPointer() {
    SceneObject* cam = world().createObject("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>();
  }
  // Size is in world units, so the default 2 by 2 box covers 200 by 200 screen pixels.
  SceneObject* target(const std::string& name, Vec3 at, Vec2 size = {2, 2}) {
    SceneObject* o = world().createObject(name);
    o->transform().setLocalPosition(at);
    o->addComponent<BoxCollider2D>()->size = size;
    o->addComponent<Mouse>();
    return o;
  }
  // One frame with the pointer at p; returns what the hooks journaled.
  std::vector<std::string> frame(Vec2 p, bool held) {
    journal().clear();
    world().input().setPointer(p, held);
    step();
    return journal();
  }
  using Lines = std::vector<std::string>;
};

TEST_F(ColliderPointer, HooksFollowThePointerThroughTheCamera) {
  target("Stone", {0, 0, 0});  // screen 860..1060 x 440..640
  step();
  const Vec2 out{100, 100}, in{960, 540}, in2{1000, 600};
  // The rows form one continuous pointer story: a press belongs to the collider it began on until
  // the release, and upAsButton needs the release to be over that same collider. In the last row
  // the pointer moves and lets go in one frame, still over Stone, so both up and upAsButton come.
  struct Frame {
    Vec2 at;
    bool held;
    std::vector<std::string> expected;
  } frames[] = {
      {out, false, {}},
      {in, false, {"Stone.enter", "Stone.over"}},
      {in, false, {"Stone.over"}},
      {in, true, {"Stone.down", "Stone.over"}},
      {in, true, {"Stone.drag", "Stone.over"}},  // held still: a drag every frame
      {in2, true, {"Stone.drag", "Stone.over"}},
      {out, true, {"Stone.drag", "Stone.exit"}},  // dragged off: still its drag
      {out, false, {"Stone.up"}},                 // released elsewhere: not a button press
      {out, true, {}},                            // pressed outside, dragged in: no drag for it
      {in, true, {"Stone.enter", "Stone.over"}},
      {in, false, {"Stone.over"}},
      {in, true, {"Stone.down", "Stone.over"}},
      {in2, false, {"Stone.up", "Stone.upAsButton", "Stone.over"}},
  };
  int n = 0;
  for (const Frame& f : frames) EXPECT_EQ(frame(f.at, f.held), f.expected) << "frame " << n++;
}

TEST_F(ColliderPointer, TopmostColliderAndUiTakePrecedence) {
  target("Back", {0, 0, 0}, {4, 4});
  target("Front", {0, 0, -1});  // nearer the camera
  SceneObject* canvas = world().createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* panel = world().createObject("Panel", canvas);
  panel->addComponent<Image>();
  Transform& t = panel->transform();
  // With the anchors and the pivot at {0, 0} the panel spans screen 1060..1260 by 340..440. Back
  // spans 760..1160 by 340..740, so (1100, 380) lies on both while (1100, 540) lies on Back alone.
  t.setAnchorMin({0, 0});
  t.setAnchorMax({0, 0});
  t.setPivot({0, 0});
  t.setAnchoredPosition({1060, 340});  // over the right part of Back only
  t.setSizeDelta({200, 100});
  step();

  // The press and the arrival fall in one frame, and down is expected ahead of enter.
  EXPECT_EQ(frame({960, 540}, true), (Lines{"Front.down", "Front.enter", "Front.over"}));
  // Letting go here ends Front's press; with the button still held, the move to Back would journal
  // a drag for Front.
  frame({960, 540}, false);
  EXPECT_EQ(frame({1100, 540}, false), (Lines{"Front.exit", "Back.enter", "Back.over"}));
  EXPECT_EQ(frame({1100, 380}, true), (Lines{"Back.exit"})) << "the panel covers the stone";
  frame({1100, 380}, false);

  struct Case {
    Vec2 at;
    SceneObject* expected;
  } cases[] = {{{960, 540}, world().findObject("Front")},
               {{1100, 540}, world().findObject("Back")},
               {{1100, 380}, panel},
               {{100, 100}, nullptr}};
  for (const Case& k : cases) EXPECT_EQ(raycastUiAndPhysics2D(world(), k.at), k.expected) << k.at.x << "," << k.at.y;

  // Through the event system, colliders get its pointer hooks too.
  world().events().setRaycaster(physicsRaycaster());
  // Only the presence of the two lines is tested, so their order within the frame is left open.
  Lines seen = frame({1100, 540}, true);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Back.pointerDown"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Back.down"), seen.end());

  panel->setActive(false);
  frame({1100, 540}, false);
  // The pointer was already on Back in the frame before, so with the panel inactive it gets over
  // without a new enter.
  EXPECT_EQ(frame({1100, 380}, false), (Lines{"Back.over"}));
}

}  // namespace
}  // namespace engine
