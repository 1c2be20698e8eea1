#pragma once
// Lesson k's gem: tapped once it shines and the timeline goes on; then dragged (back home when
// let go) into the furnace "sm_k_luzi", where it flies in shrinking, hides and the timeline
// goes on. Timeline_way's flags say which phase is open.
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::k16 {

class Baoshi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SceneObject> luzi;
  engine::Vec3 Ps;
  kit::OffsetDrag drag;

  static constexpr float kSpeed = 1.f;   // units a second towards the furnace
  static constexpr float kShrink = 1.f;  // scale a second, on x and y
  static constexpr const char* kFurnace = "sm_k_luzi";

  void start() override;
  void onMouseUpAsButton() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUp() override;
  void onTriggerEnter2D(engine::Collider2D& other) override { touched(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { touched(other); }
  void update() override;
  bool flying() const { return flying_; }

 private:
  void touched(engine::Collider2D& other);
  bool flying_ = false;
  bool arrived_ = false;
};

}  // namespace pinyin::shenmu::k16
