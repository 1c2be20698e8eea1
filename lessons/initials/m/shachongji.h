#pragma once
// Lesson m's insect spray: dragged anywhere (it stays where it is let go), a quick tap sprays a
// cloud up and to the right that catches one insect at a time. A caught insect falls; the step
// moves on once no insect is left.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catchStep.h"

namespace pinyin::shenmu::m09 {

class shachongji : public engine::Component, public engine::ColliderMouseHandler {
 public:
  static constexpr float kTapSeconds = 0.2f;
  static constexpr float kRayLength = 1.8f;
  static constexpr const char* kReady = "m_penwu1";  // the spray's state while it can spray

  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> chongzi_All;
  float droptime = 1;

  void start() override;
  void update() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUpAsButton() override;

  static engine::Vec2 rayStart(engine::Vec3 spray) { return {spray.x + 0.4f, spray.y + 0.9f}; }
  engine::Animator* animator() const { return anim_.get(); }
  kit::FallingInsect& falling() { return step_.fall; }

 private:
  engine::Ref<engine::Animator> anim_;  // the first child's
  engine::Ref<engine::AudioSource> audio_;
  kit::OffsetDrag drag_;
  kit::QuickTap tap_;
  kit::CatchStep step_;
  void spray();
};

}  // namespace pinyin::shenmu::m09
