/*
 * Finds built-in assets under one directory by trying the known extensions in order, and shares an
 * asset for as long as someone holds it. The cache keeps weak pointers, so an asset dropped by all
 * its users is decoded again on the next load.
 */
#include "engine/resources/Resources.h"

#include <algorithm>

#include "engine/platform/Files.h"
#include "engine/resources/AssetDecoder.h"

namespace engine {

Resources::Resources(std::filesystem::path builtinDir) : dir_(std::move(builtinDir)) {}

AssetPtr Resources::loadFile(const std::filesystem::path& file, const std::string& path, const std::string& ext) {
  auto bytes = files::readBytes(file);
  if (!bytes) return nullptr;
  return decodeAsset(path, ext, *bytes);
}

AssetPtr Resources::load(std::string_view pathView) {
  std::string path(pathView);
  if (path.empty() || path.find("..") != std::string::npos) return nullptr;
  if (auto it = cache_.find(path); it != cache_.end())
    if (auto a = it->second.lock()) return a;
  for (auto& ext : assetExtensions()) {
    auto file = dir_ / (path + "." + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // A file that does not decode falls through to the next extension, and nothing is cached for
    // it.
    if (auto a = loadFile(file, path, ext)) {
      cache_[path] = a;
      return a;
    }
  }
  return nullptr;
}

std::vector<AssetPtr> Resources::loadAll(std::string_view folderView) {
  std::string folder(folderView);
  std::vector<AssetPtr> out;
  if (folder.find("..") != std::string::npos) return out;
  std::error_code ec;
  auto dir = dir_ / folder;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::string fn = e.path().filename().string();
    for (auto& ext : assetExtensions()) {
      // The size test leaves out a file named just .json, whose resource name would be empty.
      // door.clip.json has 14 characters; less 9 and the dot, door remains.
      if (fn.size() > ext.size() + 1 && fn.ends_with("." + ext)) {
        names.push_back(fn.substr(0, fn.size() - ext.size() - 1));
        break;
      }
    }
  }
  std::sort(names.begin(), names.end());
  // star.svg and star.png both give star; unique drops only equal neighbours, so the sort must
  // come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (auto& n : names)
    if (auto a = load(folder + "/" + n)) out.push_back(a);
  return out;
}

}  // namespace engine
