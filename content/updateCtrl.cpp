/*
 * Compares the app's version with the one on the resource host and, when the host's is higher,
 * offers, downloads and installs the package. start looks up the panel's parts and launches
 * checkVersion, which keeps the host's metadata text, size and digest in members; downLoad later
 * relies on them. The package grows in a ".part" file paired with a ".partmeta" copy of the
 * metadata, which decides whether a download may be resumed. update draws the progress from
 * downRes, the transfer that downLoad publishes.
 */
#include "content/updateCtrl.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/PackageFetch.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/Files.h"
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

std::optional<updateCtrl::Version> updateCtrl::parseVersion(const std::string& text) {
  Version v{-1, -1, -1, -1};
  size_t start = 0, n = 0;
  // Takes one piece per dot: "1.2.3" ends with n at 3 and the fourth component still -1. A
  // trailing dot leaves an empty piece and a fifth piece finds n already at 4, so both are
  // refused.
  while (true) {
    size_t dot = text.find('.', start);
    std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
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

// The first differing component decides, compared as numbers: 1.10 is above 1.9 because 10 is
// above 9.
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
  // The bar's full size must be read before initDownLoad, which sets the bar back to progressSize.
  if (auto* bar = downLoadProgress.get()) progressSize = bar->transform().sizeDelta();
  initDownLoad();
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
  // With exceptions turned off, malformed text gives a discarded value that is no object, so it
  // ends in the missing-version branch below.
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
  // Equal versions count as current, and so does a local 1.2.0 against a remote 1.2, since 0 is
  // above the missing component's -1.
  if (compareVersions(*local, *remote) >= 0) {
    toast("当前已经是最新版本！");
    if (auto* panel = updatePanel.get()) panel->setActive(false);
    if (auto* w = welcomeMain::instance.get()) w->starPlay();
    co_return;
  }
  engine::Log::info("发现新版本 " + name->get<std::string>());
  const nlohmann::json& element = j["elements"][0];
  // The whole text is kept, not just the parsed values, because ".partmeta" is compared with it
  // character for character.
  metadata_ = reply.text;
  expectedSize_ =
      element.contains("size") && element["size"].is_number_unsigned() ? element["size"].get<uint64_t>() : 0;
  expectedDigest_ =
      element.contains("sha256") && element["sha256"].is_string() ? element["sha256"].get<std::string>() : "";
  // A partial download is resumed only for the metadata it was started for.
  if (engine::files::readText(localPackagePath() + ".partmeta") != metadata_) dropPartial();
  if (auto* panel = updatePanel.get()) panel->setActive(true);
}

void updateCtrl::dropPartial() {
  engine::files::remove(localPackagePath() + ".part");
  engine::files::remove(localPackagePath() + ".partmeta");
}

void updateCtrl::initDownLoad() {
  if (auto* p = downLoadProgressPanel.get()) p->setActive(false);
  if (auto* b = downLoadButton.get()) b->setActive(true);
  if (auto* bar = downLoadProgress.get()) bar->transform().setSizeDelta(progressSize);
  // Without a transfer update returns early and leaves the reset bar alone.
  downRes.reset();
}

void updateCtrl::startDwonLoad() {
  // A second press during a download would put two transfers on the same ".part" file.
  if (!download_.done()) return;
  if (auto* b = downLoadButton.get()) b->setActive(false);
  if (auto* p = downLoadProgressPanel.get()) p->setActive(true);
  download_ = startRoutine(downLoad());
}

engine::Routine updateCtrl::downLoad() {
  const std::string target = localPackagePath(), part = target + ".part", partMeta = part + "meta";
  // Both conditions are needed: bytes whose metadata differs may belong to another release, and
  // continuing them would mix two packages.
  bool resumable = engine::files::exists(part) && engine::files::readText(partMeta) == metadata_;
  if (!resumable) {
    dropPartial();
    // Written before the first byte arrives, so a later run can tell which release an interrupted
    // file belongs to.
    engine::files::writeAtomic(partMeta, std::string_view(metadata_));
  }
  std::string err;
  std::shared_ptr<engine::HttpTransfer> t;
  // A resumed download that does not end in the right bytes is tried once more from the start.
  for (int attempt = 0; attempt < 2; ++attempt) {
    engine::HttpRequest r;
    r.url = GLOBAL_CONST::FRAMEWORK_PATH + "/" + packageFolder() + "/launcher-release.apk";
    // Any size at any speed up to the cap: the connect time-out and the low-speed rule end a
    // transfer that stalls.
    r.timeoutSeconds = engine::HttpRequest::kNoCap;
    r.downloadTo = part;  // the finished file replaces the old one only when it is whole and checked
    r.resume = resumable;
    r.digest = true;
    r.maxBodyBytes = engine::limits::kAppPackageBytes;
    auto call = httpRequest::call(world(), std::move(r), "下载失败");
    // Published before the await, so that update can show progress and closeUpdate can abort the
    // transfer while this routine is suspended.
    downRes = call.transfer();
    t = downRes;
    auto reply = co_await call;
    if (!reply.ok) {
      // An interrupted transfer keeps what has arrived, for the next try to resume.
      const bool interrupted =
          t->failure() == engine::HttpFailure::Connect || t->failure() == engine::HttpFailure::Timeout;
      if (!interrupted) dropPartial();
      toast("下载失败：" + httpRequest::plainReason(*t));
      co_return;
    }
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(part, ec);
    err.clear();
    if (ec)
      err = "安装包无法读取";
    else if (expectedSize_ > 0 && size != expectedSize_)
      err = "安装包大小不符";
    else if (!expectedDigest_.empty() && !sameDigest(t->sha256(), expectedDigest_))
      err = "安装包校验失败";
    // The loop goes round again only after a resumed attempt; a fresh download that fails a check
    // falls through to the error branch.
    if (err.empty() || !resumable) break;
    engine::Log::warning("下载失败：续传的安装包不完整，重新下载");
    dropPartial();
    engine::files::writeAtomic(partMeta, std::string_view(metadata_));
    resumable = false;
  }
  if (!err.empty()) {
    dropPartial();
    engine::Log::warning("下载失败：" + err);
    toast("下载失败：" + err);
    co_return;
  }
  std::error_code ec;
  // Both names lie in the same folder, so the checked file takes its final name without being
  // copied.
  std::filesystem::rename(part, target, ec);
  if (ec) {
    dropPartial();
    engine::Log::warning("下载失败：安装包无法写入 " + target);
    toast("下载失败：安装包无法写入");
    co_return;
  }
  engine::files::remove(partMeta);
  closeUpdate(false);
  if (auto* sdk = mySdk::instance.get()) sdk->installApk(target);
}

void updateCtrl::update() {
  auto t = downRes;
  if (!t) return;
  float p = t->downloadProgress();
  if (auto* label = downLoadText.get())
    if (auto* text = label->getComponent<engine::Text>()) text->text = std::to_string(std::lround(p * 100.0)) + "%";
  // Only the width follows the progress: a full width of 400 at 0.25 gives 100, with the height
  // unchanged.
  if (auto* bar = downLoadProgress.get()) bar->transform().setSizeDelta({progressSize.x * p, progressSize.y});
}

void updateCtrl::closeUpdate(bool val) {
  if (!val) {
    // The routine is stopped before the transfer is aborted, so it does not wake to report the
    // user's own cancellation as a failed download.
    download_.stop();
    if (downRes && !downRes->done()) {
      // Abandoned by the user: nothing of it is kept.
      downRes->abort();
      dropPartial();
    }
  }
  object().setActive(val);
}

}  // namespace pinyin
