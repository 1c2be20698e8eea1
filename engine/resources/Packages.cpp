/*
 * Opens zip packages and serves their scenes and assets. Requests are queued and carried out by
 * poll; opening a package parses its scene files at once and registers each as a scene source,
 * while other assets are decoded on first use and cached. A scene's asset lookup tries its package
 * first and then the shared resources. Each source keeps its package alive, so unloading has to
 * remove the sources as well as the package list.
 */
#include "engine/resources/Packages.h"

#include <nlohmann/json.hpp>

#include "engine/platform/ContentLimits.h"
#include "engine/platform/Log.h"
#include "engine/platform/ZipArchive.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneSources.h"
#include "engine/resources/Template.h"

namespace engine {

Package::~Package() = default;

// Null has two meanings here: with an error text the entry exists but is broken, without one the
// package has no such entry. The scene loader relies on the difference.
AssetPtr Package::loadAsset(const std::string& path, std::string* error) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  // Failures are remembered like successes, so a damaged entry is read and decoded once and then
  // reports the same text.
  if (auto it = broken_.find(path); it != broken_.end()) {
    if (error) *error = it->second;
    return nullptr;
  }
  for (auto& ext : assetExtensions()) {
    std::string entry = path + "." + ext;
    // The first extension present decides. If it turns out broken the search ends there, so a bad
    // svg does not fall back to a png of the same path.
    if (!zip_->has(entry)) continue;
    std::string why;
    AssetPtr a;
    const bool json = ext.ends_with("json");
    if (auto bytes = zip_->read(entry, json ? limits::kJsonBytes : limits::kEntryBytes))
      a = decodeAsset(path, ext, *bytes, &why);
    else
      why = entry + ": damaged or over the size limits";
    if (!a) {
      broken_[path] = file_ + ": " + why;
      if (error) *error = broken_[path];
      return nullptr;
    }
    // The template gets a loader for its own references. It holds the package weakly because the
    // package's cache holds the template; a shared pointer would form a cycle and neither would be
    // freed.
    if (auto t = std::dynamic_pointer_cast<Template>(a); t && !t->assets)
      t->assets = [self = self_](const std::string& p, std::string* err) -> AssetPtr {
        auto pkg = self.lock();
        return pkg ? pkg->loadAsset(p, err) : nullptr;
      };
    cache_[path] = a;
    return a;
  }
  return nullptr;
}

std::shared_ptr<PackageOpenOperation> Packages::openAsync(std::string file) {
  auto op = std::make_shared<PackageOpenOperation>();
  op->file = std::move(file);
  pending_.push_back(op);
  return op;
}

void Packages::poll() {
  // The queue is taken over first, so a request added while these are being opened waits for the
  // next poll instead of disturbing the loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& op : pending) {
    // An exception fails the one operation it came from; the rest of the queue still runs.
    try {
      open(*op);
    } catch (const std::exception& e) {
      op->fail("cannot open package " + op->file + ": " + e.what());
    }
  }
}

void Packages::open(PackageOpenOperation& op) {
  for (auto& p : loaded_) {
    if (p->file() == op.file) {
      op.fail("package already loaded: " + op.file);
      return;
    }
  }
  std::string err;
  auto zip = ZipArchive::open(op.file, &err);
  if (!zip) {
    op.fail("cannot open package " + op.file + ": " + err);
    return;
  }
  auto pkg = std::make_shared<Package>();
  pkg->file_ = op.file;
  pkg->zip_ = std::move(zip);
  // Must be set before an asset is loaded, since template loaders copy this weak pointer.
  pkg->self_ = pkg;
  Resources* res = &resources_;
  for (auto& entry : pkg->zip_->entries()) {
    if (!entry.ends_with(".scene.json")) continue;
    auto bytes = pkg->zip_->read(entry, limits::kJsonBytes);
    auto fail = [&](const std::string& why) {
      // Withdraws the scenes this package has already registered, so a bad file leaves no
      // half-loaded package. Removing them also drops the references their loaders hold on it.
      for (auto& s : pkg->scenes_) sources_.remove(s);
      op.fail("bad scene file " + op.file + ": " + entry + ": " + why);
    };
    if (!bytes) return fail("damaged or over the size limits");
    std::string why;
    auto parsed = parseContentJson(*bytes, &why);
    if (!parsed) return fail(why);
    nlohmann::json& j = *parsed;
    if (!j.is_object()) return fail("not an object");
    std::string stem = entry.substr(entry.find_last_of('/') == std::string::npos ? 0 : entry.find_last_of('/') + 1);
    // "levels/intro.scene.json" gives the name "intro", unless the document carries a "name" of
    // its own.
    stem = stem.substr(0, stem.size() - std::string(".scene.json").size());
    std::string name = stem;
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) return fail("name: not a text");
      name = it->get<std::string>();
    }
    pkg->scenes_.push_back(name);
    // The source holds the package alive until unloadAll drops it.
    sources_.add(name, SceneSource{std::move(j),
                                   [pkg, res](const std::string& path, std::string* error) -> AssetPtr {
                                     std::string why;
                                     // An empty reason means the package does not have the path,
                                     // and only then are the shared resources asked. A broken
                                     // entry is reported, not replaced by a shared asset of the
                                     // same path.
                                     if (auto a = pkg->loadAsset(path, &why)) return a;
                                     if (!why.empty()) {
                                       if (error) *error = why;
                                       return nullptr;
                                     }
                                     return res->load(path);
                                   },
                                   op.file + ":" + entry});
  }
  if (pkg->scenes_.empty()) {
    op.fail("package holds no scene: " + op.file);
    return;
  }
  loaded_.push_back(pkg);
  // The package is in place before finish(), so whoever sees the operation finished can use it.
  op.package = pkg;
  op.finish();
}

void Packages::unloadAll() {
  for (auto& p : loaded_)
    for (auto& s : p->scenes_) sources_.remove(s);
  // Drops this list's references once the sources are gone; a package still held elsewhere, for
  // instance by its open operation, lives on until that is released.
  loaded_.clear();
}

}  // namespace engine
