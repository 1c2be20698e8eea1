/*
 * Owns the root objects of one scene. Callers can read the list, but only the friends World and
 * SceneObject can change it.
 */
#pragma once
// A loaded scene: its name and its root objects.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}
  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* findRoot(std::string_view name) const;

 private:
  friend class World;
  friend class SceneObject;
  std::string name_;
  bool persistent_;
  // Erasing an entry without moving it out deletes the object and leaves pointers from findRoot()
  // dangling.
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
