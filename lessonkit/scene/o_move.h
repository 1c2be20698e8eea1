#pragma once
// The letter o swinging from side to side: each swing plays its sound; the switch makes the
// swings alternate, right first.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class o_move : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;      // its own when unset
  engine::Ref<engine::AudioSource> Audio;  // its own when unset
  bool kaiguan = true;                     // on: the next swing is right()

  void start() override;
  void right();
  void left();
  void stopSpeed();
  void playSpeed();
  void close();
};

}  // namespace pinyin
