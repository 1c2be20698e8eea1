#include "lessons/vowels/a/main.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/microContrl.h"

namespace pinyin::pinyinIndex::danyunmu::a {

void main::awake() { instance = this; }

void main::onDestroy() {
  // Clears the reference only while it still points here, so a late destroy does not wipe out a
  // newer controller.
  if (instance.get() == this) instance.reset();
}

void main::start() {
  instance = this;
  audioComp = &object();
  scenseList.clear();
  for (auto& c : object().children()) scenseList.emplace_back(c.get());
  player();
}

engine::AudioSource& main::player() { return vowels::playerOf(audioComp ? *audioComp : object()); }

void main::nextScense() {
  // The number grows only when showStep reports success; otherwise the next call asks for the same
  // step again.
  if (vowels::showStep(object(), thisStep)) thisStep += 1;
}

void main::playAudios(std::vector<ClipPtr> clips) {
  // One narration at a time: a newer list replaces the one still speaking.
  narration_.stop();
  narration_ = startRoutine(vowels::playClips(&player(), std::move(clips)));
}

void main::playAudio(engine::AssetPtr clip) { playAudios({std::dynamic_pointer_cast<engine::AudioClip>(clip)}); }

void main::stopAudios() { player().pause(); }

void main::microStar() {
  if (auto* mic = microContrl::instance.get())
    mic->starRecoder(&object(), "voiceChangeCallback", "voiceCompleteCallback");
}

void main::microStop() {
  if (auto* mic = microContrl::instance.get()) mic->stopRecorder();
}

void main::voiceChangeCallback(std::string report) {
  // A late pass after the step was given up would advance a second time.
  if (recorderIsChange || recorderIsStop) return;
  auto level = vowels::loudness(report);
  // The report is the window's loudest. Not above 70, the child was not loud enough: a failed
  // attempt (try again, then move on), so the step always ends.
  if (!level || !(*level > 70.0f)) {
    engine::Log::info("朗读声音不够大：" + report);
    voiceCompleteCallback();
    return;
  }
  engine::Log::info("朗读通过：" + report);
  addSpeak();
  recorderIsChange = true;
  narration_.stop();
  auto& p = player();
  p.setLoop(false);
  p.setClip(mcir__good);
  p.play();
  onThisStepAfter(vowels::lengthOf(mcir__good), [this] { openNextScense(); });
}

void main::voiceCompleteCallback() {
  if (recorderIsStop || recorderIsChange) return;
  time += 1;
  // Counts rounds without a pass: the first makes it 1, plays micro_no and listens again; the
  // second makes it 2 and moves on.
  if (time > 1) {
    recorderIsStop = true;
    microStop();
    nextScense();
    return;
  }
  narration_.stop();
  auto& p = player();
  p.setLoop(false);
  p.setClip(micro_no);
  p.play();
  onThisStepAfter(vowels::lengthOf(micro_no), [this] {
    if (!recorderIsStop && !recorderIsChange) microStar();
  });
}

void main::openNextScense() {
  microStop();
  nextScense();
}

void main::hideAllScense() {
  for (auto& c : object().children()) c->setActive(false);
}

void main::addTap() {
  tapTime += 1;
  if (auto* g = GoodGame::instance.get()) g->Add_hudong();
}

void main::addSpeak() {
  speakTime += 1;
  if (auto* g = GoodGame::instance.get()) g->Add_kaikou();
}

void main::onThisStepAfter(double seconds, std::function<void()> fn) {
  // Remembered now and compared when the delay ends: set on step 3, fn is dropped if thisStep is 4
  // by then.
  int step = thisStep;
  invokeLater(seconds, [this, step, fn = std::move(fn)] {
    if (thisStep == step) fn();
  });
}

}  // namespace pinyin::pinyinIndex::danyunmu::a
