#pragma once
// Lesson p's hammer: dragged over the insects, a quick tap swings it; at the end of the swing it
// knocks down the first insect under its head. A knocked insect falls; the step moves on once
// no insect is left.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catchStep.h"

namespace pinyin::shenmu::p08 {

class chuizi_chongzi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  static constexpr float kTapSeconds = 0.1f;
  static constexpr float kRayLength = 2;
  static constexpr int kRays = 5;  // from 0.9 below the hammer up to 0.5 below, 0.1 apart

  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> chongziAll;
  engine::Ref<engine::Animator> anim;  // the hammer's own when not set
  engine::Ref<engine::AudioSource> Audio;
  float droptime = 1.5f;
  bool move = true;

  void start() override;
  void update() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUpAsButton() override;
  // The end of the swing (an event of its animation).
  void anmiBack();

  // The points the rays start from, in the order they are cast.
  static engine::Vec2 rayStart(engine::Vec3 hammer, int k) { return {hammer.x, hammer.y - 0.9f + 0.1f * k}; }
  kit::FallingInsect& falling() { return step_.fall; }
  float ClickTime() const { return tap_.ClickTime; }

 private:
  kit::OffsetDrag drag_;
  kit::QuickTap tap_;
  kit::CatchStep step_;
};

}  // namespace pinyin::shenmu::p08
