#pragma once
// Lesson m's yes-or-no question: the right answer gives a star and moves on two seconds later;
// the wrong one says its line, counts the try and listens again once the line has been said.
// The right answer also plays the step's timeline on (the cheer), when one is set.
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace pinyin::shenmu::m09 {

class tong : public engine::Component {
 public:
  static constexpr double kNextSeconds = 2;

  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::AudioSource> Audio;  // the wrong answer's line
  engine::Ref<engine::Timeline> PlayableDirector;
  bool DianJi = true;

  void Yes();
  void No();
};

}  // namespace pinyin::shenmu::m09
