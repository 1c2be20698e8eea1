#pragma once
// Lesson q's balloon: flies at the chosen insect, wraps it, and hands it to the elf to fall.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace pinyin::shenmu::q19 {

class qiqiu : public engine::Component {
 public:
  static inline engine::Ref<qiqiu> instance;

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> Audio;
  engine::Ref<engine::SceneObject> chongzi;  // the insect it caught

  // A balloon that flew this far from the middle of the screen without catching is gone.
  static constexpr float kLost = 14;

  void start() override;
  void update() override;
  void onTriggerEnter2D(engine::Collider2D& other) override;
  // The end of its "dianji" animation: a star, the insect falls, the balloon is gone.
  void changeAnimator();
};

}  // namespace pinyin::shenmu::q19
