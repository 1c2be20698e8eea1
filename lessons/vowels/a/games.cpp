#include "lessons/vowels/a/games.h"

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/drawController.h"
#include "lessonkit/touchControl.h"
#include "lessons/vowels/a/main.h"

namespace pinyin::pinyinIndex::danyunmu::a::a08 {

void a08main::rockIsClick() {
  rockClickIsRight = true;
  auto& player = vowels::playerOf(object());
  player.setClip(selectRight);
  player.play();
  if (auto* t = touchControl::instance.get())
    if (auto* rock = t->touchObj.get()) world().destroy(rock);
  // Waits out the praise clip, so that writing opens after it and not over it.
  invokeLater(vowels::lengthOf(selectRight), [this] { openXieZi(); });
}

void a08main::openXieZi() {
  auto* d = drawController::instance.get();
  if (!d) return;
  d->enAbeldDraw = true;
  // The guide points lay under the rock, kept hidden so they did not take the finger from it.
  size_t current = static_cast<size_t>(d->currentBiHua - 1);
  // Strokes count from 1, so stroke 1 uses entry 0. A value of 0 would wrap to a huge index and
  // fail this check, as does a stroke past the end of the list.
  if (current < d->posiObjList.size())
    if (auto* points = d->posiObjList[current].get()) points->setActive(true);
}

}  // namespace pinyin::pinyinIndex::danyunmu::a::a08

namespace pinyin::pinyinIndex::danyunmu::a::a09 {

namespace {
void askForDrag(engine::SceneObject& o) {
  auto* m = main::instance.get();
  auto& player = vowels::playerOf(o);
  player.setClip(m ? m->mofashi_tuo_a : nullptr);
  player.play();
}
}  // namespace

void a09Main::start() { askForDrag(object()); }

void touchCallback::start() { askForDrag(object()); }

std::optional<size_t> touchCallback::praiseIndex(size_t count) {
  if (count == 0) return std::nullopt;
  if (count == 1) return 0;
  // The promise of any clip but the last rests on range leaving out its upper end: 3 clips call
  // range(0, 2) and get 0 or 1. One clip is answered above, as range(0, 0) would have nothing to
  // pick.
  return static_cast<size_t>(engine::Random::range(0, static_cast<int>(count) - 1));
}

void touchCallback::touchComp() {
  if (arrived_) return;
  arrived_ = true;
  if (auto* t = targetPosi.get()) transform().setPosition(t->transform().position());
  if (auto* image = object().getComponent<engine::Image>()) image->sprite = nullptr;
  auto* parent = object().parent();
  if (auto* s = parent ? parent->find("mofashi_juhe") : nullptr) s->setActive(true);
  if (auto* m = main::instance.get())
    if (auto i = praiseIndex(m->touchComp.size())) {
      auto& player = vowels::playerOf(object());
      player.setLoop(false);
      player.setClip(m->touchComp[*i]);
      player.play();
    }
  if (auto* s = parent ? parent->find("py_mofashi_a_comp") : nullptr) s->setActive(true);
  // The star and the count still to come hold the star screen back (the step's timeline may
  // hand over to "goodgame" first).
  if (auto* counters = GoodGame::instance.get()) counters->holdStarScreen();
  startRoutine(openRating());
}

engine::Routine touchCallback::openRating() {
  co_await engine::seconds(1.5);
  if (auto* m = main::instance.get()) m->addTap();
  vowels::giveStar();
  if (auto* counters = GoodGame::instance.get()) counters->releaseStarScreen();
  // One star screen with one count, once the star just given has landed.
  engine::Scene* scene = world().activeScene();
  GoodGame::openStarScreen(world(), scene ? scene->name() : "");
}

}  // namespace pinyin::pinyinIndex::danyunmu::a::a09
