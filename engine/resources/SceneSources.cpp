/*
 * Looks a scene up by name, first among the registered ones, then as a JSON file directly in the
 * scenes directory.
 */
#include "engine/resources/SceneSources.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

bool SceneSources::builtIn(const std::string& name) const {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(dir_ / (name + ".json"), ec);
}

bool SceneSources::exists(const std::string& name) const { return registered_.count(name) || builtIn(name); }

std::optional<SceneSource> SceneSources::find(const std::string& name) const {
  // This is a copy, so the caller's scene and resolver stay usable after the name is removed.
  if (auto it = registered_.find(name); it != registered_.end()) return it->second;
  if (!builtIn(name)) return std::nullopt;
  auto text = files::readText(dir_ / (name + ".json"));
  auto j = nlohmann::json::parse(text, nullptr, false);
  // exists checks only that the file is there, so it can be true for a scene rejected here.
  if (j.is_discarded() || !j.is_object()) {
    Log::error("bad scene file: " + name);
    return std::nullopt;
  }
  return SceneSource{std::move(j), nullptr, name + ".json"};
}

}  // namespace engine
