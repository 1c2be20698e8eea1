/*
 * Finds the parts of the overlay by object name once at start, then shows and hides them on
 * request. Opening or toggling first puts the gate and its dimming layer back and rereads the
 * stored sign-in, and only then sets the panel. A part that was not found stays an empty
 * reference, which show() skips.
 */
#include "settings/settingMain.h"

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/outApp.h"

namespace pinyin {

namespace {
void show(engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->setActive(on);
}
}  // namespace

void settingMain::start() {
  instance = this;
  panel = object().find("Panel");
  if (auto* p = panel.get()) {
    loginBtn = p->find("login");
    logoutBtn = p->find("out");
    settingReturn = p->find("return");
    backMask = p->find("hei");
    jzyz = p->find("jzyz");
  }
  if (auto* first = object().child(0)) {
    xuexi = first->find("xuexi");
    introduce = first->find("introduce");
    report = first->find("report");
  }
  // A failed lookup does not stop the start: later calls pass over the missing part without a
  // word, so it is reported here.
  if (!panel || !jzyz) engine::Log::error("settings centre: \"Panel\" or its gate \"jzyz\" is missing");
  show(xuexi, true);
  show(introduce, false);
  show(report, false);
  initSetting();
  updateLoginStatus();
  world().app().setTargetFrameRate(60);
  world().dontDestroyOnLoad(&object());
}

bool settingMain::isOpen() const {
  auto* p = panel.get();
  return p && p->activeSelf();
}

void settingMain::openSetting() {
  auto* scene = world().activeScene();
  if (scene && scene->name() == "Welcome") return;
  // Running on with the panel already open would put the gate back over a panel that a parent has
  // unlocked.
  if (isOpen()) return;
  initSetting();
  updateLoginStatus();
  show(panel, true);
}

void settingMain::initSetting() {
  if (auto* canvas = engine::Canvas::of(object())) {
    // The overlay outlives scene loads while cameras may not, so the main camera is looked up
    // afresh each time.
    canvas->worldCamera = engine::Camera::main(world());
    canvas->sortingLayerName = "setting";
  }
  // The gate and its dimming layer cover the panel until a parent answers.
  show(backMask, true);
  show(jzyz, true);
}

void settingMain::updateLoginStatus() {
  // A non-empty "u_id" in the store counts as signed in.
  bool signedIn = !world().store().getString("u_id").empty();
  show(loginBtn, !signedIn);
  show(logoutBtn, signedIn);
}

void settingMain::closeSetting() { show(panel, false); }

// Sets the panel to val rather than flipping it, and has no check for the "Welcome" scene, unlike
// openSetting.
void settingMain::toggleSettingUi(bool val) {
  initSetting();
  updateLoginStatus();
  show(panel, val);
}

void settingMain::controlIntroduce(bool val) { show(introduce, val); }

void settingMain::reportIntroduce(bool val) { show(report, val); }

void settingMain::outApp() {
  if (auto* o = pinyin::outApp::instance.get()) o->openThis();
}

void settingMain::ConnectUrlPrivacy() { world().app().openURL(GLOBAL_CONST::UrlPrivacy); }

void settingMain::ConnectUrlUser() { world().app().openURL(GLOBAL_CONST::UrlUser); }

void openSettingUi::openSettingUI() {
  if (auto* s = settingMain::instance.get()) s->openSetting();
}

}  // namespace pinyin
