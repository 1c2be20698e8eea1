/*
 * Couples one panel to the world's time scale. Opening shows the panel and stops time, closing
 * does the reverse, and pausing_ lets the pause and the resume take effect once per opening. The
 * frame update catches a panel that is missing or was hidden without closeThis.
 */
#include "frame/outApp.h"

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"

namespace pinyin {

void outApp::start() {
  if (auto* p = panel()) p->setActive(false);
  instance = this;
  world().dontDestroyOnLoad(&object());
}

void outApp::openThis() {
  if (auto* p = panel(); p && !p->activeSelf()) p->setActive(true);
  if (auto* p = panel(); p && p->activeSelf()) pauseGame();
}

void outApp::closeThis() {
  if (auto* p = panel()) p->setActive(false);
  resumeGame();
}

void outApp::update() {
  if (!pausing_) return;
  auto* p = panel();
  if (!p || !p->activeSelf()) {
    resumeGame();
    return;
  }
  // Nothing plays on behind the question, even a step that sets the time scale back.
  if (world().time().timeScale() != 0) world().time().setTimeScale(0);
}

void outApp::pauseGame() {
  if (pausing_) return;
  auto& t = world().time();
  // A scale of 0 found here is kept as 1, so resuming does not leave the game frozen; 0.5 comes
  // back as 0.5.
  scaleBefore_ = t.timeScale() > 0 ? t.timeScale() : 1;
  t.setTimeScale(0);
  pausing_ = true;
  engine::Log::info("退出询问：暂停");
}

void outApp::resumeGame() {
  if (!pausing_) return;
  pausing_ = false;
  world().time().setTimeScale(scaleBefore_);
  engine::Log::info("退出询问：继续");
}

void outApp::goOut() { world().app().quit(); }

}  // namespace pinyin
