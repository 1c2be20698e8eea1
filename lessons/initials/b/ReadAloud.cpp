/*
 * Links three recording steps to one shared bar. A starting step makes itself the bar's current
 * recording and asks the microphone check; its Go or No reaches the bar through answered(), and
 * the bar's stageEnded() comes back to the same step.
 */
#include "lessons/initials/b/ReadAloud.h"

#include "engine/core/World.h"
#include "lessonkit/microContrl.h"

namespace pinyin::shenmu::b07 {

void jingling_Jingdu::start() {
  if (scene.firstIn(object())) jingling.reset();
  jingling = this;
  setUp();
}

void jingling_Jingdu::onDestroy() {
  // Clears the shared handle only while it still points here, so a bar that has since replaced
  // this one stays reachable.
  if (jingling.get() == this) jingling.reset();
}

void jingling_Jingdu::stageEnded(kit::Jindu ended) {
  if (auto* r = recording.get()) r->stageEnded(ended);
}

void RecordingStep::start() {
  if (auto* bar = jingling_Jingdu::jingling.get()) bar->recording = this;
  if (auto* mic = microContrl::instance.get()) mic->starRecoder(&object(), "Go", "No");
}

void RecordingStep::answered(bool passed) {
  auto* bar = jingling_Jingdu::jingling.get();
  // Drops an answer meant for another stage or arriving while go is set.
  if (!bar || bar->jindu != stage() || bar->go) return;
  bar->answer(passed);
}

void RecordingStep::stageEnded(kit::Jindu) {
  if (last()) {
    if (auto* t = PlayableDirector.get()) t->play();
    return;
  }
  invokeLater(0.5, [this] { kit::moveOn(FgameObject.get(), TgameObject.get()); });
}

void SoundRecording1::start() {
  FgameObject = &object();
  RecordingStep::start();
}

void SoundRecording2::start() {
  FgameObject = &object();
  RecordingStep::start();
}

}  // namespace pinyin::shenmu::b07
