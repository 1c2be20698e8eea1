#pragma once
// Lesson q's elf: takes the insect the child taps, blows a balloon at it, lets the caught insect
// fall, and moves on once every insect is gone.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::q19 {

class jingling : public engine::Component {
 public:
  static inline engine::Ref<jingling> instance;

  engine::Ref<engine::SceneObject> FgameObject, TgameObject;
  engine::Ref<engine::SceneObject> chongziAll;
  engine::Ref<engine::SceneObject> chongzi;  // the insect chosen, until it has fallen away
  engine::Ref<engine::SceneObject> qiqiu;    // the balloon each shot copies
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> Audio;
  kit::FallingInsect fall;

  // Where a balloon starts, relative to the elf.
  static constexpr engine::Vec3 kBalloonOffset{-0.3f, 0.5f, 0};
  static constexpr float kForce = 300;

  void start() override;
  void update() override;

  // An insect released over: chosen when none is; false when refused.
  bool choose(engine::SceneObject* insect);
  // The elf's blow (an event of its "dianji" animation): the balloon flies at the chosen insect.
  void changeAnimation();
  // The balloon caught the chosen insect: it falls away.
  void caught(engine::SceneObject* insect);

  // The balloon's turn (degrees about z) and unit push for a shot from `from` at `to`.
  struct Shot {
    float angle;
    engine::Vec2 direction;
  };
  static Shot aim(engine::Vec2 from, engine::Vec2 to);

 private:
  engine::Routine waitForEnd();
};

}  // namespace pinyin::shenmu::q19
