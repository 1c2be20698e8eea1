#pragma once
// Built-in resources loaded by their path without extension; a missing resource is null.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path builtinDir);

  AssetPtr load(std::string_view path);
  template <typename T>
  std::shared_ptr<T> load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(load(path));
  }
  // Every resource directly inside a folder, sorted by name.
  std::vector<AssetPtr> loadAll(std::string_view folder);
  template <typename T>
  std::vector<std::shared_ptr<T>> loadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : loadAll(folder))
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
    return out;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  AssetPtr loadFile(const std::filesystem::path& file, const std::string& path, const std::string& ext);
  std::filesystem::path dir_;
  std::map<std::string, std::weak_ptr<Asset>, std::less<>> cache_;
};

}  // namespace engine
