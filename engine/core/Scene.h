#pragma once
// A loaded scene: its name and its root objects.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false)
      : name_(std::move(name)), persistent_(persistent), serial_(++loads_) {}
  const std::string& name() const { return name_; }
  // Different for every scene made in this run (a scene loaded again gets a new one).
  unsigned long serial() const { return serial_; }
  bool persistent() const { return persistent_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* findRoot(std::string_view name) const;

 private:
  friend class World;
  friend class SceneObject;
  std::string name_;
  bool persistent_;
  unsigned long serial_;
  static inline std::atomic<unsigned long> loads_{0};
  // Erasing an entry without moving it out deletes the object and leaves pointers from findRoot()
  // dangling.
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
