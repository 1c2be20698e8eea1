#include "net/mySdk.h"

#include "app/GLOBAL_CONST.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"

namespace pinyin {

void mySdk::start() {
  instance = this;
  world().dontDestroyOnLoad(&object());
  jo_ = world().host().available();
  if (!jo_) engine::Log::error("sdk初始化失败！host bridge not available");
  if (GLOBAL_CONST::buildType == static_cast<int16_t>(BUILDTYPE::HUAWEI)) HWupdateApp();
}

bool mySdk::callHost(const std::string& method, const std::vector<std::string>& args) {
  if (!jo_) {
    engine::Log::warning("安卓sdk未初始化");
    return false;
  }
  world().host().call(method, args);
  return true;
}

void mySdk::login(int kind) {
  if (kind == 0)
    callHost("loginWeixin");
  else if (kind == 1)
    callHost("signInNewWay");
}

void mySdk::voiceStart(engine::SceneObject* g) {
  if (!jo_) {
    engine::Log::warning("安卓sdk未初始化");
    return;
  }
  voiceReceiver_ = g;
  callHost("androidRecorderStart", {object().name()});
}

void mySdk::voicePause() { callHost("androidRecorderPause"); }
void mySdk::showAndroidToast(std::string text) { callHost("showAndroidToast", {text}); }
void mySdk::initPermission(int n) { callHost("initPermission", {std::to_string(n)}); }
void mySdk::HWupdateApp() { callHost("checkUpdate"); }
void mySdk::installApk(std::string path) { callHost("installApk", {path}); }
void mySdk::ouApp() { world().app().quit(); }

void mySdk::voiceCallback(std::string level) {
  if (auto* g = voiceReceiver_.get()) world().sendMessage(*g, "voiceChange", level);
}

}  // namespace pinyin
