#pragma once
// Lesson g's furnace: when its burning animation ends (AnimatorNext, an event of the clip) it
// gives a star, glows (trigger "2") and sends the step's timeline on.
#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"

namespace pinyin::shenmu::g15 {

class Luzi : public engine::Component {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;
  void AnimatorNext();
};

}  // namespace pinyin::shenmu::g15
