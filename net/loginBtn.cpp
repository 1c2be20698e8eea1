#include "net/loginBtn.h"

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "frame/frameHooks.h"
#include "frame/loadingMain.h"
#include "net/wxAgree.h"

namespace pinyin {

void loginBtn::wipe() {
  world().store().deleteAll();
  // Back to the default record, so one account's progress never reaches the next.
  if (frameHooks::signedOut) frameHooks::signedOut();
}

// The settings centre is the root of the object holding these buttons.
void loginBtn::tellSettings(const char* method) { world().sendMessage(object().root(), method); }

void loginBtn::wxLogin() {
  wipe();
  if (auto* panel = wxAgree::instance.get()) panel->togglewxpayPanel(true);
  tellSettings("closeSetting");
}

void loginBtn::logout() {
  wipe();
  tellSettings("closeSetting");
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName("Welcome", "加载中...", true, "");
  tellSettings("updateLoginStatus");
}

}  // namespace pinyin
