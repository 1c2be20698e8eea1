/*
 * Starts the read-aloud check and waits for Go() or No(). The first of them sets answered_, which
 * shuts out later calls, and its feedback clip sets how long moveOnAfter() waits before the step
 * changes.
 */
#include "lessons/initials/k/SoundRecording.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/catching.h"
#include "lessonkit/microContrl.h"

namespace pinyin::shenmu::k16 {

void SoundRecording::start() {
  // These strings match the method names registered for this class.
  if (auto* mic = microContrl::instance.get()) mic->starRecoder(&object(), "Go", "No");
}

void SoundRecording::Go() {
  if (answered_) return;
  auto* mic = microContrl::instance.get();
  if (mic) mic->openMicro_yes();
  if (auto* c = GoodGame::instance.get()) c->Add_hudong().Add_kaikou();
  answered(mic ? mic->Micro_yes.get() : nullptr);
}

void SoundRecording::No() {
  if (answered_) return;
  auto* mic = microContrl::instance.get();
  if (mic) mic->openMicro_no();
  answered(mic ? mic->Micro_no.get() : nullptr);
}

void SoundRecording::answered(engine::SceneObject* feedback) {
  answered_ = true;
  // Stays 0 without a feedback object, source or clip, and the step then moves on without waiting
  // a frame.
  double wait = 0;
  if (feedback)
    if (auto* a = feedback->getComponent<engine::AudioSource>(); a && a->clip) wait = a->clip->length;
  startRoutine(moveOnAfter(wait));
}

engine::Routine SoundRecording::moveOnAfter(double seconds) {
  double t = 0;
  // Frame times add up: a 1 s clip at 0.4 s a frame ends on the third frame, at 1.2 s.
  while (t < seconds) {
    co_await engine::nextFrame();
    t += world().time().deltaTime();
  }
  kit::moveOn(FgameObject.get(), TgameObject.get());
}

}  // namespace pinyin::shenmu::k16
