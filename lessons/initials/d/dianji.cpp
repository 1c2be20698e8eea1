/*
 * Answers one tap with a star, an animation and a sound, then leaves the step after a delay.
 */
#include "lessons/initials/d/dianji.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::d11 {

void dianji::start() { FgameObject = object().parent(); }

void dianji::tapped() {
  if (!DianJi) return;
  // Cleared first, so further taps during the delay earn nothing.
  DianJi = false;
  kit::starAndCount();
  if (auto* a = object().getComponent<engine::Animator>()) a->setBool("dianji", true);
  if (auto* s = object().getComponent<engine::AudioSource>()) s->play();
  invokeLater(kMoveOnSeconds, [this] { kit::moveOn(FgameObject.get(), TgameObject.get()); });
}

}  // namespace pinyin::shenmu::d11
