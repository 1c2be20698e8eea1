#include "content/PackageFetch.h"

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Sha256.h"
#include "frame/GLOBAL_CONST.h"
#include "net/httpRequest.h"
#include "net/utils.h"

namespace pinyin {

void PackageFetch::abort() {
  if (request) request->abort();
  if (downloading) {
    engine::files::remove(partFile);
    engine::files::remove(partFile + "ver");
    downloading = false;
  }
}

namespace {

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The verdict on a package file against a digest, by the file's size and change time.
struct Checked {
  uintmax_t size = 0;
  std::filesystem::file_time_type time;
  std::string digest;
  bool matches = false;
};
std::map<std::string, Checked>& checkedFiles() {
  static std::map<std::string, Checked> checked;
  return checked;
}

std::optional<Checked> stamp(const std::string& file) {
  std::error_code ec;
  Checked c;
  c.size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  c.time = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return c;
}

void remember(const std::string& file, const std::string& digest, bool matches) {
  if (auto c = stamp(file)) {
    c->digest = digest;
    c->matches = matches;
    checkedFiles()[file] = *c;
  }
}

// Atomic-write leftovers of an install that did not finish. The partial download stays for a
// resume: it goes once the host's version file turns out to differ from the one it was for.
void removeLeftovers(const std::string& pkg, const std::string& ver) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = fs::path(pkg).parent_path();
  std::string pkgTmp = fs::path(pkg).filename().string() + ".tmp-",
              verTmp = fs::path(ver).filename().string() + ".tmp-",
              partVerTmp = fs::path(pkg).filename().string() + ".partver.tmp-";
  std::vector<fs::path> gone;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n.starts_with(pkgTmp) || n.starts_with(verTmp) || n.starts_with(partVerTmp)) gone.push_back(it->path());
  }
  for (auto& f : gone) fs::remove_all(f, ec);
}

// A write the device refused while a verified package is stored: the new bytes go, the stored
// package and its version file stay and open.
void keepStored(PackageFetch& fetch, const std::string& part, const std::string& err) {
  engine::files::remove(part);
  engine::files::remove(part + "ver");
  fetch.error = err;
  fetch.ready = true;
}

}  // namespace

bool sameDigest(const std::string& a, const std::string& b) { return !a.empty() && lower(a) == lower(b); }

bool packageVerified(engine::World& world, const std::string& name) {
  const std::string pkg = packageFile(world, name), ver = versionFile(world, name);
  if (!engine::files::exists(pkg) || !engine::files::exists(ver)) return false;
  std::error_code ec;
  if (std::filesystem::file_size(ver, ec) > engine::limits::kVersionFileBytes || ec) return false;
  auto table = utils::ParseToDictionary(utils::txtRead(ver));
  if (!table) return false;
  auto it = table->find("sha256");
  if (it == table->end() || it->second.empty()) return true;  // nothing to check it against
  std::string want = lower(it->second);
  auto now = stamp(pkg);
  if (!now) return false;
  auto& checked = checkedFiles();
  if (auto c = checked.find(pkg);
      c != checked.end() && c->second.size == now->size && c->second.time == now->time && c->second.digest == want)
    return c->second.matches;
  auto digest = engine::sha256File(pkg);
  bool matches = digest && *digest == want;
  if (!matches) engine::Log::warning("package digest does not match its version file: " + name);
  remember(pkg, want, matches);
  return matches;
}

engine::Routine checkVersionAndDownload(engine::World* world, std::string name, std::shared_ptr<PackageFetch> fetch) {
  const std::string pkg = packageFile(*world, name), ver = versionFile(*world, name), part = pkg + ".part";
  removeLeftovers(pkg, ver);

  engine::HttpRequest vr;
  vr.url = GLOBAL_CONST::RESOURSE_PATH + name + "Ver.conf";
  vr.timeoutSeconds = 30;
  vr.maxBodyBytes = engine::limits::kVersionFileBytes;
  auto versionCall = httpRequest::call(*world, vr);
  auto vt = versionCall.transfer();
  fetch->request = vt;
  bool fetched = (co_await versionCall).ok;
  bool unreadable = false;  // the host answered with a version file that cannot be compared
  std::optional<utils::Table> host;
  int hostVersion = 0;
  if (fetched) {
    host = utils::ParseToDictionary(vt->text());
    if (!host || host->empty()) {  // a repeated key, or not one entry (letters only, empty)
      fetched = false;
    } else if (auto it = host->find("version"); it != host->end()) {
      auto n = engine::parseInt32(it->second);
      if (n)
        hostVersion = *n;
      else
        fetched = false;
    }
    if (!fetched) {
      unreadable = true;
      engine::Log::error("version file unreadable: " + name + "Ver.conf");
    }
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

  bool present = packageVerified(*world, name);
  // A partial download (".part", with the host version file it was for in ".partver") is kept
  // only while the host still serves that version file; an unreachable host decides nothing.
  const std::string partVer = part + "ver";
  bool resumable = fetched && engine::files::exists(part) && engine::files::readText(partVer) == vt->text();
  if ((!resumable && (fetched || unreadable)) || (resumable && !(update || !present))) {
    engine::files::remove(part);
    engine::files::remove(partVer);
    resumable = false;
  }
  if (unreadable && !present) {
    // Nothing to check a download against: only a verified stored package may open.
    fetch->error = "version file unreadable";
    engine::Log::error("download refused: " + name + ": version file unreadable");
    co_return;
  }
  if (update || !present) {
    std::string err, digest;
    // A resumed download that does not end in the right bytes is tried once more from the start.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!resumable && fetched) {
        auto& b = vt->bytes();
        utils::writeFileStream(partVer, std::span<const uint8_t>(b.data(), b.size()));
      }
      engine::HttpRequest pr;
      pr.url = GLOBAL_CONST::RESOURSE_PATH + name + ".tesmo";
      pr.timeoutSeconds = engine::HttpRequest::kNoCap;  // any size at any speed: the low-speed rule ends a stall
      pr.downloadTo = part;
      pr.resume = resumable;
      pr.digest = true;  // checked against the version file's "sha256" without reading the file again
      pr.maxBodyBytes = engine::limits::kPackageBytes;
      auto packageCall = httpRequest::call(*world, pr);
      auto pt = packageCall.transfer();
      fetch->request = pt;
      fetch->partFile = part;
      fetch->downloading = true;
      co_await packageCall;
      fetch->downloading = false;
      if (pt->resumedFrom() > 0)
        engine::Log::info("download resumed: " + name + " from byte " + std::to_string(pt->resumedFrom()));

      err = pt->error();
      if (pt->failure() == engine::HttpFailure::Storage) {
        fetch->storageFull = true;
        if (present) {
          keepStored(*fetch, part, err);
          engine::Log::error("download failed: " + name + ": " + err);
          co_return;
        }
        break;  // nothing stored to keep: cleaned up as any failure
      }
      if (err.empty() && fetched) {
        if (auto it = host->find("sha256"); it != host->end() && !it->second.empty()) {
          digest = lower(it->second);
          if (!sameDigest(pt->sha256(), digest)) err = "package digest does not match its version file";
        }
      }
      const bool interrupted =
          pt->failure() == engine::HttpFailure::Connect || pt->failure() == engine::HttpFailure::Timeout;
      if (err.empty() || interrupted || !resumable) {
        // An interrupted transfer keeps what has arrived for the next check to resume.
        if (!err.empty() && interrupted && fetched) {
          engine::files::remove(pkg);
          engine::files::remove(ver);
          fetch->error = err;
          engine::Log::error("download failed: " + name + ": " + err);
          co_return;
        }
        break;
      }
      engine::files::remove(part);
      resumable = false;
    }
    // The version file first: a stop between the two leaves a package that fails its digest, never
    // new bytes under an old version file that would pass.
    if (err.empty() && fetched) {
      auto& b = vt->bytes();
      if (!utils::writeFileStream(ver, std::span<const uint8_t>(b.data(), b.size()))) {
        err = "cannot store version file";
        fetch->storageFull = true;
        if (present) {
          // The old version file is untouched (the write is atomic), so the stored pair still agrees.
          keepStored(*fetch, part, err);
          engine::Log::error("download failed: " + name + ": " + err);
          co_return;
        }
      }
    }
    if (err.empty()) {
      std::error_code ec;
      std::filesystem::rename(part, pkg, ec);
      if (ec) err = "cannot store package: " + ec.message();
    }
    engine::files::remove(partVer);
    if (err.empty() && !digest.empty()) remember(pkg, digest, true);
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
