/*
 * Keeps a persistent exit panel, hidden at start, that can be opened and closed through instance;
 * goOut quits the app.
 */
#include "frame/outApp.h"

#include "engine/core/World.h"
#include "engine/platform/App.h"

namespace pinyin {

void outApp::start() {
  if (auto* p = panel()) p->setActive(false);
  instance = this;
  world().dontDestroyOnLoad(&object());
}

void outApp::openThis() {
  if (auto* p = panel(); p && !p->activeSelf()) p->setActive(true);
}

void outApp::closeThis() {
  if (auto* p = panel()) p->setActive(false);
}

void outApp::goOut() { world().app().quit(); }

}  // namespace pinyin
