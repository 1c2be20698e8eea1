#pragma once
// Lesson w's dragged thing: once allowed it follows the finger and goes home when let go; meeting
// its place (`luzi`) it stays there and the step plays on.
#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::w29 {

class hp : public engine::Component, public engine::ColliderMouseHandler {
 public:
  bool TuoDong = false;
  bool move = false;
  engine::Vec3 Ps;
  kit::OffsetDrag drag;
  engine::Ref<engine::SceneObject> luzi;
  engine::Ref<engine::Timeline> PlayableDirector;

  void start() override;
  void startTuoDong();
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUp() override;
  void onTriggerEnter2D(engine::Collider2D& other) override { touched(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { touched(other); }

 private:
  void touched(engine::Collider2D& other);
};

}  // namespace pinyin::shenmu::w29
