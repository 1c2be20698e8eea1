#pragma once
// A jumping letter on the map: it waits frozen until told to jump, and speaks only while it stands
// still.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace pinyin::map3 {

class pinyin_tiao : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;  // its own when unset

  void start() override;
  void tiao();
  void loop();
  void close();
  // Plays the audio player on audio while the letter is frozen.
  void sound(engine::SceneObject* audio);
};

}  // namespace pinyin::map3
