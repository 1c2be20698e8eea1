/*
 * Finds scenes by name, first among the registered ones, then as a JSON file in the scenes
 * directory, so a registered scene hides a built-in one of the same name.
 */
#include "engine/resources/SceneSources.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/resources/ContentJson.h"

namespace engine {

bool SceneSources::builtIn(const std::string& name) const {
  // A slash or two dots anywhere, as in "a..b", refuses the name.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(dir_ / (name + ".json"), ec);
}

bool SceneSources::exists(const std::string& name) const { return registered_.count(name) || builtIn(name); }

std::shared_ptr<const SceneSource> SceneSources::find(const std::string& name) const {
  if (auto it = registered_.find(name); it != registered_.end()) return it->second;
  if (!builtIn(name)) return nullptr;
  auto text = files::readText(dir_ / (name + ".json"));
  std::string why = "not an object";
  auto j = parseContentJson(text, &why);
  if (!j || !j->is_object()) {
    Log::error("bad scene file: " + name + ": " + why);
    return nullptr;
  }
  // Not kept in registered_, so the next find parses the file again.
  return std::make_shared<const SceneSource>(SceneSource{std::move(*j), nullptr, name + ".json"});
}

}  // namespace engine
