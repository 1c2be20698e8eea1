/*
 * Keeps texts and voices in step with the book by polling it each frame. A turn hides the words
 * and silences the reading; a resting spread that differs from shown_ is shown and read by a
 * routine, which ends by showing the ending after the last spread. shown_ is -1 while no spread
 * has been taken up.
 */
#include "lessonkit/bookPages.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace pinyin {

namespace {
engine::AudioSource* voiceOf(engine::SceneObject* voices, int page) {
  if (!voices || page < 0 || page >= voices->childCount()) return nullptr;
  return voices->child(page)->getComponent<engine::AudioSource>();
}
}  // namespace

void bookPages::onEnable() {
  shown_ = -1;
  showEnding(false);
}

void bookPages::show(int left, bool visible) {
  auto* t = texts.get();
  if (!t) return;
  for (int i = 0; i < t->childCount(); ++i) t->child(i)->setActive(visible && (i == left || i == left + 1));
}

void bookPages::showEnding(bool shown) {
  if (auto* e = ending.get(); e && e->activeSelf() != shown) e->setActive(shown);
}

void bookPages::update() {
  auto* b = Book.get();
  if (!b) return;
  if (b->isTurning) {
    if (shown_ >= 0) {
      show(shown_, false);
      showEnding(false);
      // The routine stops before the voices: still running, it would take a silenced left page as
      // finished and start the right one.
      reading_.stop();
      for (int p : {shown_, shown_ + 1})
        if (auto* a = voiceOf(voices.get(), p)) a->stop();
    }
    shown_ = -1;
    return;
  }
  if (shown_ == b->currentPages) return;
  shown_ = b->currentPages;
  show(shown_, true);
  reading_ = startRoutine(read(shown_));
}

engine::Routine bookPages::read(int left) {
  for (int p : {left, left + 1}) {
    auto* a = voiceOf(voices.get(), p);
    if (!a || !a->clip) continue;
    a->play();
    co_await engine::until([a] { return !a->isPlaying(); });
  }
  auto* b = Book.get();
  if (b && left + 2 >= b->maxPages) showEnding(true);
}

}  // namespace pinyin
