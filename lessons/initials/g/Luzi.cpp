/*
 * Ends the furnace's part: scores, sets trigger "2", plays the timeline and clears Stop_key, so
 * the step no longer counts as waiting.
 */
#include "lessons/initials/g/Luzi.h"

#include "engine/anim/Animator.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::g15 {

void Luzi::AnimatorNext() {
  kit::starAndCount();
  if (auto* a = object().getComponent<engine::Animator>()) a->setTrigger("2");
  if (auto* t = PlayableDirector.get()) t->play();
  Timeline_::Stop_key = false;
}

}  // namespace pinyin::shenmu::g15
