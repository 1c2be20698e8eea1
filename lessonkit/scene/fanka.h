#pragma once
// A card that turns over: open runs its animation and plays its sound, close stops the animation.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class fanka : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;      // its own when unset
  engine::Ref<engine::AudioSource> Audio;  // its own when unset

  void start() override;
  void open();
  void close();
};

}  // namespace pinyin
