#include "content/PackageFetch.h"

#include <filesystem>

#include "frame/GLOBAL_CONST.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "net/httpRequest.h"
#include "net/utils.h"

namespace pinyin {

void PackageFetch::abort() {
  if (request) request->abort();
  if (downloading) {
    engine::files::remove(partFile);
    downloading = false;
  }
}

engine::Routine checkVersionAndDownload(engine::World* world, std::string name, std::shared_ptr<PackageFetch> fetch) {
  const std::string pkg = packageFile(*world, name), ver = versionFile(*world, name), part = pkg + ".part";

  engine::HttpRequest vr;
  vr.url = GLOBAL_CONST::RESOURSE_PATH + name + "Ver.conf";
  vr.timeoutSeconds = 30;
  auto versionCall = httpRequest::call(*world, vr);
  auto vt = versionCall.transfer();
  fetch->request = vt;
  bool fetched = (co_await versionCall).ok;
  std::optional<utils::Table> host;
  int hostVersion = 0;
  if (fetched) {
    host = utils::ParseToDictionary(vt->text());
    if (!host) {
      fetched = false;
    } else if (auto it = host->find("version"); it != host->end()) {
      auto n = engine::parseInt32(it->second);
      if (n)
        hostVersion = *n;
      else
        fetched = false;
    }
    if (!fetched) engine::Log::error("version file unreadable: " + name + "Ver.conf");
  }

  bool update = false;
  if (fetched) {
    auto local = utils::getCurrentAsstsVersion(ver);
    std::optional<int32_t> localVersion;
    if (local && !local->empty()) localVersion = engine::parseInt32(*local);
    update = !localVersion || *localVersion < hostVersion;  // unreadable counts as empty
  } else {
    fetch->versionCheckFailed = true;
    engine::Log::warning("检查更新失败");
  }

  if (update || !packagePresent(*world, name)) {
    engine::HttpRequest pr;
    pr.url = GLOBAL_CONST::RESOURSE_PATH + name + ".tesmo";
    pr.timeoutSeconds = 60;
    pr.downloadTo = part;
    pr.digest = true;  // checked against the version file's "sha256" without reading the file again
    auto packageCall = httpRequest::call(*world, pr);
    auto pt = packageCall.transfer();
    fetch->request = pt;
    fetch->partFile = part;
    fetch->downloading = true;
    co_await packageCall;
    fetch->downloading = false;

    std::string err = pt->error();
    if (err.empty() && fetched) {
      if (auto it = host->find("sha256"); it != host->end() && !it->second.empty()) {
        if (pt->sha256() != it->second) err = "package digest does not match its version file";
      }
    }
    if (err.empty()) {
      std::error_code ec;
      std::filesystem::rename(part, pkg, ec);
      if (ec) err = "cannot store package: " + ec.message();
    }
    if (err.empty() && fetched) {
      auto& b = vt->bytes();
      if (!utils::writeFileStream(ver, std::span<const uint8_t>(b.data(), b.size()))) err = "cannot store version file";
    }
    if (!err.empty()) {
      engine::files::remove(part);
      engine::files::remove(pkg);
      engine::files::remove(ver);
      fetch->error = err;
      engine::Log::error("download failed: " + name + ": " + err);
      co_return;
    }
  }
  fetch->ready = true;
}

}  // namespace pinyin
