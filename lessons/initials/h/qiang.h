#pragma once
// Lesson h's water gun: once the step lets it, it is dragged; a quick tap while it is ready
// ("Chu") fires water to the right, catching the insect the water reaches. When the shot ends
// (DestroyChongzi) the caught insect falls; the step moves on once no insect is left.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catchStep.h"

namespace pinyin::shenmu::h17 {

class qiang : public engine::Component, public engine::ColliderMouseHandler {
 public:
  static constexpr float kTapSeconds = 0.2f;
  static constexpr float kRayLength = 2;
  static constexpr const char* kReady = "Chu";  // the gun's state while it can fire

  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> chongzi_All;
  engine::Ref<engine::SceneObject> chongzi;  // caught by the shot, falls when it ends
  engine::Ref<engine::Animator> anim;        // the gun's own when not set
  engine::Ref<engine::AudioSource> Audio;
  float droptime = 1;
  bool TuoDong = false;
  engine::Vec3 MousePosition;

  void start() override;
  void update() override;
  void startTuoDong() { TuoDong = true; }
  void DestroyChongzi();
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUpAsButton() override;

  static engine::Vec2 rayStart(engine::Vec3 gun) { return {gun.x, gun.y + 0.3f}; }
  kit::FallingInsect& falling() { return step_.fall; }

 private:
  kit::OffsetDrag drag_;
  kit::QuickTap tap_;
  kit::CatchStep step_;
  void fire();
};

}  // namespace pinyin::shenmu::h17
