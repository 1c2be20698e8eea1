/*
 * Sets up the scene with the panels window shown and the game window hidden, and shows the hint
 * for two seconds. The windows are the first children of "UI" and "game"; both holders are
 * switched on so that CtrlUiWindow() and CtrlgameWindow() alone decide what is seen.
 */
#include "games/shizipindu/Top.h"

namespace pinyin::shizipindu {

namespace {
engine::SceneObject* firstChildOf(engine::SceneObject& o, const char* name) {
  auto* holder = o.find(name);
  return holder ? holder->child(0) : nullptr;
}
void show(engine::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void Top::start() {
  instance.reset(this);
  UiWindow.reset(firstChildOf(object(), "UI"));
  gameWindow.reset(firstChildOf(object(), "game"));
  startRoutine(hint());
  dianji = true;
  show(object().find("UI"), true);
  show(object().find("game"), true);
  CtrlUiWindow(true);
  CtrlgameWindow(false);
}

void Top::onDestroy() {
  if (instance.get() == this) instance.reset();
}

engine::Routine Top::hint() {
  show(Tip.get(), true);
  co_await engine::seconds(1);
  co_await engine::seconds(1);
  show(Tip.get(), false);
}

void Top::CtrlUiWindow(bool on) { show(UiWindow.get(), on); }
void Top::CtrlgameWindow(bool on) { show(gameWindow.get(), on); }

}  // namespace pinyin::shizipindu
