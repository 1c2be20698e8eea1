#pragma once
// Where scenes come from: built-in scene files, and scenes registered by open content packages.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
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
  // Shared, never copied: a scene is read once however often it is loaded.
  std::shared_ptr<const SceneSource> find(const std::string& name) const;
  bool exists(const std::string& name) const;
  bool builtIn(const std::string& name) const;
  void add(const std::string& name, SceneSource source) {
    registered_[name] = std::make_shared<const SceneSource>(std::move(source));
  }
  void remove(const std::string& name) { registered_.erase(name); }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::shared_ptr<const SceneSource>> registered_;
};

}  // namespace engine
