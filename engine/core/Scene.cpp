/*
 * Finds a root object by exact name; the first match wins, and null means none.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

SceneObject* Scene::findRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

}  // namespace engine
