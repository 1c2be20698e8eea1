/*
 * Runs one writing step, from opening the drawing board to leaving the step. At start it shows the
 * first child of "position" alone, collects the narration clips and turns drawing on 0.01 s later.
 * Each bihuaNext() call stands for one finished stroke: numberBihua picks its clip, the score goes
 * up, and the state of the last child of "position" tells whether writing is over. The step then
 * ends by playing the timeline or, without one, by swapping two objects after a wait.
 */
#include "lessonkit/xieyixie.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/drawController.h"
#include "progress/scoreMain.h"

namespace pinyin {

void xieyixie::start() {
  if (auto* p = object().parent()) position = p->find("position");
  if (auto* pos = position.get()) {
    int i = 0;
    for (auto& c : pos->children()) c->setActive(i++ == 0);
  }
  invokeLater(0.01, [this] { startXieYiXie(); });
  // Emptied before the refill, because a clip's place in this list is the stroke number it belongs
  // to.
  audioSources.clear();
  if (auto* audio = object().find("Audio"))
    for (auto& c : audio->children())
      if (auto* a = c->getComponent<engine::AudioSource>()) audioSources.emplace_back(a);
}

void xieyixie::startXieYiXie() {
  if (auto* d = drawController::instance.get()) {
    d->enAbeldDraw = true;
    engine::Log::info(std::string("enAbeldDraw: ") + (d->enAbeldDraw ? "true" : "false"));
  }
}

void xieyixie::closeXieYiXie() {
  if (auto* d = drawController::instance.get()) {
    d->enAbeldDraw = false;
    engine::Log::info(std::string("enAbeldDraw: ") + (d->enAbeldDraw ? "true" : "false"));
  }
}

engine::AudioSource* xieyixie::narration(int index) const {
  if (index < 0 || index >= static_cast<int>(audioSources.size())) return nullptr;
  return audioSources[static_cast<size_t>(index)].get();
}

void xieyixie::bihuaNext() {
  engine::Log::info("画完一笔");
  bool narrated = !audioSources.empty();
  if (narrated) {
    // More finished strokes than clips: the missing clip plays nothing.
    if (auto* a = narration(numberBihua)) a->play();
    if (numberBihua > 0)
      if (auto* prev = narration(numberBihua - 1)) prev->stop();
  }
  engine::Log::info("加分");
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();

  auto* pos = position.get();
  // Null when "position" is unset or has no children; the step then keeps counting strokes and
  // doesn't end here.
  auto* last = pos && pos->childCount() > 0 ? pos->child(pos->childCount() - 1) : nullptr;
  if (last && last->activeSelf()) {
    if (auto* t = PlayableDirector.get()) {
      t->play();
      Timeline_::Stop_key = false;
      ++numberBihua;
      return;
    }
    auto* a = narrated ? narration(numberBihua) : nullptr;
    // The swap waits for the clip just started; with no clip the wait is 2 s.
    double wait = a && a->clip ? a->clip->length : 2.0;
    startRoutine(nextAfter(wait));
    if (!narrated) ++numberBihua;
    return;
  }
  ++numberBihua;
}

engine::Routine xieyixie::nextAfter(double seconds) {
  double t = 0;
  while (t < seconds) {
    co_await engine::nextFrame();
    // Adds up frame times, so the swap comes on the first frame at or past the wait: 2.0 s at 0.5
    // s a frame takes four frames.
    t += world().time().deltaTime();
  }
  gameObject_Next();
}

void xieyixie::gameObject_Next() {
  if (auto* t = TgameObject.get()) t->setActive(true);
  if (auto* f = FgameObject.get()) f->setActive(false);
}

}  // namespace pinyin
