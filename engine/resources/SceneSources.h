#pragma once
// Where scenes come from: built-in scene files, and scenes registered by open content packages.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/resources/Template.h"

namespace engine {

struct SceneSource {
  nlohmann::json scene;  // an object
  AssetResolver assets;  // media of the scene's package, if any
  std::string file;      // where the scene was read from, for messages
};

class SceneSources {
 public:
  explicit SceneSources(std::filesystem::path scenesDir) : dir_(std::move(scenesDir)) {}
  std::optional<SceneSource> find(const std::string& name) const;
  bool exists(const std::string& name) const;
  bool builtIn(const std::string& name) const;
  void add(const std::string& name, SceneSource source) { registered_[name] = std::move(source); }
  void remove(const std::string& name) { registered_.erase(name); }

 private:
  std::filesystem::path dir_;
  std::map<std::string, SceneSource> registered_;
};

}  // namespace engine
