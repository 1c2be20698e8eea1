#pragma once
// Lesson g's gem: a tap while the step waits sends its timeline on and makes the gem draggable;
// dragged into the furnace "luzi" it flies into it, shrinking away, and the furnace burns.
#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::g15 {

class Baoshi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;
  engine::Ref<engine::SceneObject> luzi;
  bool move = false;   // dragging allowed (with the step waiting)
  bool move2 = false;  // flying into the furnace
  kit::OffsetDrag drag;

  static constexpr float kSpeed = 1.5f;   // units a second towards the furnace
  static constexpr float kShrink = 90.f;  // scale a second, on x and y

  void start() override;
  // Once, while the step waits: the timeline goes on, the gem becomes draggable, a star.
  void goTimeline();
  void onMouseDown() override;
  void onMouseDrag() override;
  // A tap before the gem is draggable is the scene's way to call goTimeline.
  void onMouseUpAsButton() override;
  void onTriggerEnter2D(engine::Collider2D& other) override { touched(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { touched(other); }
  void fixedUpdate() override;
  bool gone() const { return gone_; }

 private:
  void touched(engine::Collider2D& other);
  bool went_ = false;  // goTimeline has run
  bool gone_ = false;  // destroyed, the furnace told
};

}  // namespace pinyin::shenmu::g15
