#include "games/shizipindu/Top.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"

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

// The hint stays at least 2 seconds and until its narration has been said to the end.
engine::Routine Top::hint() {
  show(Tip.get(), true);
  co_await engine::seconds(1);
  co_await engine::seconds(1);
  co_await engine::until([this] {
    auto* voice = Tip ? Tip->getComponent<engine::AudioSource>() : nullptr;
    return !voice || !Tip->activeSelf() || !voice->isPlaying();
  });
  show(Tip.get(), false);
  engine::Log::info("提示说完");
}

void Top::CtrlUiWindow(bool on) { show(UiWindow.get(), on); }

// A picked character has its own sound: the hint has done its work and makes way.
void Top::CtrlgameWindow(bool on) {
  show(gameWindow.get(), on);
  if (on) show(Tip.get(), false);
}

}  // namespace pinyin::shizipindu
