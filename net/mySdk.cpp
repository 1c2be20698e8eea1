/*
 * Passes requests to the platform host and handles what comes back. Outgoing calls go through
 * callHost, which drops them with a warning when start found no host. Sign-in answers arrive as
 * text and end in wxLoginGet, which fetches the user record, stores the identity and completes the
 * login; a Huawei account is first registered with the server. Microphone use is tracked per
 * object, so one user letting go does not cut off another.
 */
#include "net/mySdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "frame/GLOBAL_CONST.h"
#include "net/LoginFlow.h"
#include "net/ServerApi.h"
#include "net/UserRecord.h"
#include "net/httpRequest.h"
#include "net/wxAgree.h"

namespace pinyin {

void mySdk::start() {
  instance = this;
  world().dontDestroyOnLoad(&object());
  // Asked once and remembered; until start has run, every host call is refused.
  jo_ = world().host().available();
  if (!jo_) engine::Log::error("sdk初始化失败！host bridge not available");
  // Has to follow the line that sets jo_, or callHost would drop the update check.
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
  if (g) {
    // Removing g before adding it keeps one entry per object and moves it to the back: with A and
    // B holding, a new start by A gives B, A.
    std::erase_if(voiceHolders_, [g](const engine::Ref<engine::SceneObject>& h) { return h.get() == g; });
    voiceHolders_.emplace_back(g);
    lastOpener_ = g;
  }
  callHost("androidRecorderStart", {object().name()});
}

void mySdk::voicePause() {
  // lastOpener_ is kept, so a level report that arrives after the pause still finds its receiver.
  voiceHolders_.clear();
  callHost("androidRecorderPause");
}

bool mySdk::pruneVoiceHolders() {
  // A reference to a destroyed object tests as empty, which is how its hold ends without a
  // release.
  std::erase_if(voiceHolders_, [](const engine::Ref<engine::SceneObject>& h) { return !h; });
  return !voiceHolders_.empty();
}

void mySdk::voiceRelease(engine::SceneObject* g) {
  if (!jo_) return;  // nothing was opened
  std::erase_if(voiceHolders_, [g](const engine::Ref<engine::SceneObject>& h) { return h.get() == g; });
  // With A and B holding, releasing B leaves the recorder running and sends levels to A; releasing
  // A then pauses it.
  if (!pruneVoiceHolders()) callHost("androidRecorderPause");
}

void mySdk::showAndroidToast(std::string text) { callHost("showAndroidToast", {text}); }
void mySdk::initPermission(int n) { callHost("initPermission", {std::to_string(n)}); }
void mySdk::HWupdateApp() { callHost("checkUpdate"); }
void mySdk::installApk(std::string path) { callHost("installApk", {path}); }
void mySdk::ouApp() { world().app().quit(); }

void mySdk::voiceCallback(std::string level) {
  // Pruning first makes back() valid and a live object; without holders the last opener may be
  // gone too, hence the check below.
  engine::SceneObject* to = pruneVoiceHolders() ? voiceHolders_.back().get() : lastOpener_.get();
  if (to) world().sendMessage(*to, "voiceChange", level);
}

namespace {
void hideLoading() {
  if (auto* panel = wxAgree::instance.get()) panel->showLoad(false);
}
bool serverSignInBuild() {
  return GLOBAL_CONST::buildType == static_cast<int16_t>(BUILDTYPE::WEIXIN) ||
         GLOBAL_CONST::buildType == static_cast<int16_t>(BUILDTYPE::HUAWEI);
}
}  // namespace

void mySdk::loginCallBack(std::string code) {
  if (serverSignInBuild()) startRoutine(wxLoginGet(api::mpAuth(code)));
  hideLoading();
}

void mySdk::loginCallBackHW(std::string text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // Empty pieces are kept, so positions stay fixed: "u1,Ann," gives "u1", "Ann" and "". Text
    // without a comma gives one piece and is refused below.
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  hideLoading();
  if (parts.size() < 2 || parts[0].empty()) {
    engine::Log::warning("华为登录信息不完整");
    login::toast("授权登录失败");
    return;
  }
  startRoutine(huaweiUserInsertPost(parts[0], parts[1], parts.size() > 2 ? parts[2] : ""));
}

engine::Routine mySdk::wxLoginGet(std::string url) {
  engine::HttpRequest r;
  r.url = std::move(url);
  auto reply = co_await httpRequest::call(world(), std::move(r), "登录失败");
  if (!reply.ok) {
    login::toast("授权登录失败");
    co_return;
  }
  auto record = readUserRecord(reply.text);
  // store writes nothing when the id or openid is empty, so such a record ends as a failed login
  // rather than a half-stored identity.
  if (!record || !login::store(world(), {record->id, record->openid, record->nickname, record->url}, true)) {
    engine::Log::warning("登录失败：用户数据无法读取");
    login::toast("授权登录失败");
    co_return;
  }
  engine::Log::info("登录成功 openid " + login::openidTail(record->openid));
  login::complete(world(), record->nickname);
}

engine::Routine mySdk::huaweiUserInsertPost(std::string userid, std::string name, std::string url) {
  nlohmann::ordered_json body;
  body["openid"] = userid;
  body["nickname"] = name;
  body["url"] = url;
  body["appname"] = name;
  body["usertype"] = "1";
  engine::HttpRequest r;
  r.method = "POST";
  r.url = api::insertUser();
  r.headers.emplace_back("Content-Type", "application/json");
  // With the replace handler, invalid UTF-8 in a name becomes a replacement character; the default
  // handler would throw.
  r.body = " " + body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  auto reply = co_await httpRequest::call(world(), std::move(r), "用户数据上传失败=========");
  if (!reply.ok) co_return;
  // The insert reply is not used: the identity to store comes from this second request, by the
  // same openid.
  startRoutine(wxLoginGet(api::getUserByOpenid(userid)));
}

}  // namespace pinyin
