/*
 * Runs the welcome scene: start shows the agreement panel until it has been accepted and picks the
 * buttons that fit the stored sign-in state. Entry to the map goes through openMap, either from
 * the timed routine or from a button. The store links the steps: userComfirm writes the value that
 * start reads next time, and a non-empty "u_id" means signed in.
 */
#include "net/welcomeMain.h"

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/loadingMain.h"
#include "net/mySdk.h"
#include "net/wxAgree.h"

namespace pinyin {

namespace {
void toast(const std::string& text) {
  if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast(text);
}
void openMap() {
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName("pinyin_map", "加载中...", true, "");
}
}  // namespace

void welcomeMain::start() {
  instance = this;
  auto& store = world().store();
  if (auto* panel = useragPanel.get()) {
    panel->setActive(store.getString("firstOpenApp") != "true");
    // Only the panel's first child is shown at the beginning; the others stay hidden until
    // something activates them.
    for (size_t i = 0; i < panel->childCount(); ++i) panel->child(i)->setActive(i == 0);
  }
  bool signedIn = !store.getString("u_id").empty();
  engine::Log::info(std::string("是否登录：") + (signedIn ? "True" : "False"));
  if (auto* b = playBtn.get()) b->setActive(signedIn);
  if (auto* b = visitorBtn.get()) b->setActive(!signedIn);
  if (auto* b = wxBtn.get()) b->setActive(!signedIn);
}

void welcomeMain::starPlay() { startRoutine(autoEnter()); }

engine::Routine welcomeMain::autoEnter() {
  co_await engine::seconds(0.5);
  auto& store = world().store();
  // The user is read after the half-second wait, so the state at that moment decides.
  if (store.getString("u_id").empty()) {
    toast("当前未登录");
    co_return;
  }
  toast("当前已登录用户" + store.getString("u_name") + "， 自动进入关卡");
  openMap();
}

void welcomeButtoms::starPlay(engine::SceneObject* obj) {
  // An obj that is visible blocks the entry; a null or hidden one lets it through.
  if (obj && obj->activeInHierarchy()) return;
  openMap();
}

void welcomeButtoms::userComfirm() {
  world().store().setString("firstOpenApp", "true");
  if (auto* w = welcomeMain::instance.get())
    if (auto* panel = w->useragPanel.get()) panel->setActive(false);
}

void welcomeButtoms::userCancel() { world().app().quit(); }

void welcomeButtoms::wxLoginBottonClick() {
  engine::Log::info("click");
  if (auto* panel = wxAgree::instance.get()) panel->togglewxpayPanel(true);
}

void welcomeButtoms::wxLogin() {
  if (auto* sdk = mySdk::instance.get())
    sdk->login(GLOBAL_CONST::buildType == static_cast<int16_t>(BUILDTYPE::HUAWEI) ? 1 : 0);
}

void welcomeButtoms::openUser(engine::SceneObject* page) {
  if (page) page->setActive(true);
}

void welcomeButtoms::closeUser(engine::SceneObject* page) {
  if (page) page->setActive(false);
}

}  // namespace pinyin
