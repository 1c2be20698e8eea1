/*
 * Rewards each finished stroke and then leads on to the next one or out of the step. A completion
 * handler counts the tap, gives a star and starts a routine that speaks a clip, waits its length
 * and then asks drawController for the next stroke or main for the next step.
 */
#include "lessons/vowels/a/writing.h"

#include "lessonkit/drawController.h"
#include "lessons/vowels/a/main.h"

namespace pinyin::pinyinIndex::danyunmu::a::a04 {

void bihuaCallBack::shengdiao1() { markDone(main::instance ? main::instance->py_huayihua_1 : nullptr); }
void bihuaCallBack::shnegdiao2() { markDone(main::instance ? main::instance->py_huayihua_2 : nullptr); }
void bihuaCallBack::shnegdiao3() { markDone(main::instance ? main::instance->py_huayihua_3 : nullptr); }
void bihuaCallBack::shnegdiao4() { markDone(main::instance ? main::instance->py_huayihua_4 : nullptr); }

void bihuaCallBack::markDone(vowels::ClipPtr clip) {
  startRoutine(afterMark(clip));
  if (auto* m = main::instance.get()) m->addTap();
  vowels::giveStar();
}

engine::Routine bihuaCallBack::afterMark(vowels::ClipPtr clip) {
  if (auto* m = main::instance.get()) m->playAudios({clip});
  co_await engine::seconds(vowels::lengthOf(clip));
  auto* d = drawController::instance.get();
  // With a bihuaSum of 4, strokes 1 to 3 open the next one and stroke 4 ends the step. The step
  // also ends when there is no drawController.
  if (d && d->currentBiHua < d->bihuaSum) {
    d->hidePrevBihua();
    d->nextBiHua();
  } else if (auto* m = main::instance.get()) {
    m->nextScense();
  }
}

}  // namespace pinyin::pinyinIndex::danyunmu::a::a04

namespace pinyin::pinyinIndex::danyunmu::a::a07 {

void bihuaCallBack::bihua1Comp() {
  vowels::giveStar();
  auto* m = main::instance.get();
  if (!m) return;
  m->addTap();
  startRoutine(playThen({m->py_danyunmu_a_bihua1x}, false));
}

void bihuaCallBack::bihua2Comp() {
  vowels::giveStar();
  auto* m = main::instance.get();
  if (!m) return;
  m->addTap();
  startRoutine(playThen({m->py_danyunmu_a_bihua2x}, true));
  vowels::giveStar();
}

// The caller decides through last whether the step ends; the stroke count is not consulted here. A
// null clip has length 0 and so adds no narration time.
engine::Routine bihuaCallBack::playThen(std::vector<vowels::ClipPtr> clips, bool last) {
  for (auto& clip : clips) {
    if (auto* m = main::instance.get()) m->playAudios({clip});
    co_await engine::seconds(vowels::lengthOf(clip));
  }
  if (last) {
    if (auto* m = main::instance.get()) m->nextScense();
  } else if (auto* d = drawController::instance.get()) {
    d->nextBiHua();
  }
}

}  // namespace pinyin::pinyinIndex::danyunmu::a::a07
