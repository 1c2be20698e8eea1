#include "lessons/initials/f/SoundRecording.h"

#include "lessonkit/LessonSteps.h"
#include "lessonkit/microContrl.h"

namespace pinyin::shenmu::f10 {

void SoundRecording::Sound() {
  auto* mic = microContrl::instance.get();
  // A press while nothing waits for a reading, or while one is being heard, changes nothing.
  if (!mic || !Timeline_::Stop_key || mic->isRecording || go) return;
  mic->starRecoder(&object(), "Go", "No");
}

void SoundRecording::answered(bool passed) {
  if (!Timeline_::Stop_key || jindu == kit::Jindu::one) return;
  Timeline_::Stop_key = false;
  answer(passed);
}

void SoundRecording::stageEnded(kit::Jindu) {
  if (auto* t = PlayableDirector.get()) t->play();
}

}  // namespace pinyin::shenmu::f10
