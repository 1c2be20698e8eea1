/*
 * Compares the app's version with the one in the host's metadata file and, when the host's is
 * higher, shows a panel offering the new package. start() looks up the widgets, resets them and
 * launches checkVersion(); startDwonLoad() runs downLoad(), whose transfer is shared through
 * downRes so that update() can draw its progress. The package arrives in a .part file and is
 * renamed before the installer is called. closeUpdate(false) ends a running download and removes
 * that file.
 */
#include "content/updateCtrl.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "net/httpRequest.h"
#include "net/mySdk.h"
#include "net/welcomeMain.h"

namespace pinyin {

namespace {
void toast(const std::string& text) {
  if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast(text);
}
}  // namespace

// Splits at the dots and checks the pieces one by one; unused places keep -1. "1.2" gives {1, 2,
// -1, -1}, while "7", "1..2", "1.2." and "1.2.3.4.5" give none.
std::optional<updateCtrl::Version> updateCtrl::parseVersion(const std::string& text) {
  Version v{-1, -1, -1, -1};
  size_t start = 0, n = 0;
  while (true) {
    size_t dot = text.find('.', start);
    std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // The count is tested before the write below, so a fifth piece cannot run past the array; the
    // digit test rejects signs and spaces before parseInt32 sees them.
    if (n == v.size() || piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    auto number = engine::parseInt32(piece);
    if (!number) return std::nullopt;
    v[n++] = *number;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (n < 2) return std::nullopt;
  return v;
}

// The first differing component decides, compared as numbers: 1.10 is higher than 1.9.
int updateCtrl::compareVersions(const Version& a, const Version& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

std::string updateCtrl::packageFolder() {
  switch (GLOBAL_CONST::buildType) {
    case static_cast<int16_t>(BUILDTYPE::WEIXIN):
      return GLOBAL_CONST::PACKAGE_PATH::WEIXIN;
    case static_cast<int16_t>(BUILDTYPE::HUAWEI):
      return GLOBAL_CONST::PACKAGE_PATH::HUAWEI;
    default:
      return {};
  }
}

std::string updateCtrl::localPackagePath() const {
  return world().app().persistentDataPath() + "/launcher-release.apk";
}

void updateCtrl::start() {
  updatePanel = object().child(0);
  if (auto* panel = updatePanel.get()) {
    downLoadButton = panel->find("upgrade");
    downLoadProgressPanel = panel->find("loading");
    downLoadProgress = panel->find("loading/down_load");
    downLoadText = panel->find("loading/Text");
    panel->setActive(false);
  }
  // The laid-out size stands for 100 percent; it must be read before initDownLoad(), which writes
  // it back to the bar.
  if (auto* bar = downLoadProgress.get()) progressSize = bar->transform().sizeDelta();
  initDownLoad();
  // Without a folder there is no address to ask, so such builds end here with the panel hidden.
  if (packageFolder().empty()) return;
  startRoutine(checkVersion());
}

void updateCtrl::checkFailed(const std::string& reason) {
  engine::Log::warning("检查更新失败" + reason);
  toast("检查更新失败" + reason);
}

engine::Routine updateCtrl::checkVersion() {
  auto local = parseVersion(world().app().version());
  engine::HttpRequest r;
  r.url = GLOBAL_CONST::FRAMEWORK_PATH + "/" + packageFolder() + "/output-metadata.json";
  auto call = httpRequest::call(world(), std::move(r), "检查更新失败");
  auto reply = co_await call;
  if (!reply.ok) {
    toast("检查更新失败：" + httpRequest::plainReason(*call.transfer()));
    co_return;
  }
  // Parsing with exceptions off turns malformed text into a discarded value, which is no object
  // and so ends in the missing-version branch.
  auto j = nlohmann::json::parse(reply.text, nullptr, false);
  const nlohmann::json* name = nullptr;
  if (j.is_object() && j.contains("elements") && j["elements"].is_array() && !j["elements"].empty() &&
      j["elements"][0].is_object() && j["elements"][0].contains("versionName"))
    name = &j["elements"][0]["versionName"];
  if (!name || !name->is_string()) {
    checkFailed("：没有版本信息");
    co_return;
  }
  auto remote = parseVersion(name->get<std::string>());
  if (!remote) {
    checkFailed("：版本号无法识别 " + name->get<std::string>());
    co_return;
  }
  if (!local) {
    checkFailed("：本地版本号无法识别 " + world().app().version());
    co_return;
  }
  // A local version equal to or above the host's needs no update, so control passes on to
  // welcomeMain.
  if (compareVersions(*local, *remote) >= 0) {
    toast("当前已经是最新版本！");
    if (auto* panel = updatePanel.get()) panel->setActive(false);
    if (auto* w = welcomeMain::instance.get()) w->starPlay();
    co_return;
  }
  engine::Log::info("发现新版本 " + name->get<std::string>());
  if (auto* panel = updatePanel.get()) panel->setActive(true);
}

void updateCtrl::initDownLoad() {
  if (auto* p = downLoadProgressPanel.get()) p->setActive(false);
  if (auto* b = downLoadButton.get()) b->setActive(true);
  if (auto* bar = downLoadProgress.get()) bar->transform().setSizeDelta(progressSize);
  downRes.reset();
}

void updateCtrl::startDwonLoad() {
  // A second press while the routine runs is ignored, since two transfers would write the same
  // .part file.
  if (!download_.done()) return;
  if (auto* b = downLoadButton.get()) b->setActive(false);
  if (auto* p = downLoadProgressPanel.get()) p->setActive(true);
  download_ = startRoutine(downLoad());
}

engine::Routine updateCtrl::downLoad() {
  std::string target = localPackagePath();
  std::string part = target + ".part";
  engine::HttpRequest r;
  r.url = GLOBAL_CONST::FRAMEWORK_PATH + "/" + packageFolder() + "/launcher-release.apk";
  // Any size at any speed, as for packages: the connect time-out and the low-speed rule end a
  // transfer that stalls.
  r.timeoutSeconds = engine::HttpRequest::kNoCap;
  r.downloadTo = part;  // the finished file replaces the old one only when it is whole
  auto call = httpRequest::call(world(), std::move(r), "下载失败");
  downRes = call.transfer();
  // A copy of its own keeps the transfer alive for the failure reason even if initDownLoad()
  // resets downRes meanwhile.
  auto t = downRes;
  auto reply = co_await call;
  std::error_code ec;
  if (!reply.ok) {
    std::filesystem::remove(part, ec);
    toast("下载失败：" + httpRequest::plainReason(*t));
    co_return;
  }
  std::filesystem::rename(part, target, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    engine::Log::warning("下载失败：安装包无法写入 " + target);
    toast("下载失败：安装包无法写入");
    co_return;
  }
  closeUpdate(false);
  if (auto* sdk = mySdk::instance.get()) sdk->installApk(target);
}

void updateCtrl::update() {
  auto t = downRes;
  if (!t) return;
  float p = t->downloadProgress();
  if (auto* label = downLoadText.get())
    if (auto* text = label->getComponent<engine::Text>()) text->text = std::to_string(std::lround(p * 100.0)) + "%";
  // With a full width of 400, p = 0.25 gives a bar 100 wide; the height stays.
  if (auto* bar = downLoadProgress.get()) bar->transform().setSizeDelta({progressSize.x * p, progressSize.y});
}

void updateCtrl::closeUpdate(bool val) {
  if (!val) {
    download_.stop();
    // Only an unfinished transfer is aborted and loses its .part file; the call near the end of
    // downLoad() comes after the rename and has nothing to remove.
    if (downRes && !downRes->done()) {
      downRes->abort();
      std::error_code ec;
      std::filesystem::remove(localPackagePath() + ".part", ec);
    }
  }
  object().setActive(val);
}

}  // namespace pinyin
