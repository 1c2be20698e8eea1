#pragma once
// Lesson j's chick and its insects: a tapped insect is chosen while the chick stands ready
// ("xiaoji_6") and has none; the chick goes for it (its trigger is named like the insect) and,
// when it pecks (DestroyChongzi), the insect falls away. The step moves on once none is left.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catchStep.h"

namespace pinyin::shenmu::j18 {

class ji : public engine::Component {
 public:
  static constexpr const char* kReady = "xiaoji_6";  // the chick's state while it waits

  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> chongzi_All;
  engine::Ref<engine::SceneObject> chongzi;  // the chosen insect
  engine::Ref<engine::Animator> anim;        // the chick's own when not set
  engine::Ref<engine::AudioSource> Audio;
  float droptime = 1;

  void start() override;
  void update() override;
  // An insect tapped: chosen when the chick is ready and has none; false when ignored.
  bool choose(engine::SceneObject& insect);
  // The peck (an event of the chick's animation).
  void DestroyChongzi();
  kit::FallingInsect& falling() { return step_.fall; }

 private:
  kit::CatchStep step_;
};

// An insect the child taps for the chick.
class chongzi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<ji> Ji;

  void onMouseUpAsButton() override;
};

}  // namespace pinyin::shenmu::j18
