#include "progress/goodGameMain.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"

namespace pinyin {

namespace {
void setText(engine::SceneObject* o, int n) {
  if (!o) return;
  auto* t = o->getComponent<engine::Text>();
  // The object's own Text is preferred; one among its children is used only if it has none.
  if (!t) t = o->getComponentInChildren<engine::Text>(true);
  if (t) t->text = std::to_string(n);
}
}  // namespace

void goodGameMain::start() {
  instance = this;
  // An assigned panel is kept; the first child is just the fallback.
  if (!goodGamePanel) goodGamePanel = object().child(0);
}

void goodGameMain::toggleGoodGame(int xingNum, int speakTime, int hudongTime, const std::string&) {
  // A lesson whose last step both rates and hands over reaches here twice: the screen opens once,
  // and what it shows when it appears is final: a later call changes nothing.
  auto* panel = goodGamePanel.get();
  if (panel && panel->activeSelf()) return;
  setText(Text_xingxing.get(), xingNum);
  setText(Text_kaikou.get(), speakTime);
  setText(Text_hudong.get(), hudongTime);
  auto* player = object().getComponent<engine::AudioSource>();
  if (!player) {
    player = object().addComponent<engine::AudioSource>();
    player->playOnAwake = false;
  }
  if (starSound) {
    player->setClip(starSound);
    player->play();
  }
  if (panel) panel->setActive(true);
}

void goodGameMain::toggleGoodGame() {
  if (auto* p = goodGamePanel.get()) p->setActive(false);
}

void scoreButtom::start() {
  // Remembered at start so that rePlay can load the same lesson again.
  if (auto* s = world().activeScene()) scenseName = s->name();
}

void scoreButtom::rePlay() {
  if (scenseName.empty()) return;
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName(scenseName, "加载中...", true, "");
}

void scoreButtom::loadNextScense(std::string name) {
  // The name serves only as a check against empty; the scene loaded is the map whatever it says.
  if (name.empty()) return;
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName("pinyin_map", "加载中...", true, "");
}

}  // namespace pinyin
