#pragma once
// The UI raycaster for EventSystem::setRaycaster: the topmost graphic with raycastTarget under a
// point on the reference canvas (origin lower-left, y up; what Input reports).
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class World;
class SceneObject;

// The object of the topmost raycast-target graphic under point, or null.
SceneObject* raycastUi(World& world, Vec2 point);

inline EventSystem::Raycaster uiRaycaster() {
  return [](World& w, Vec2 p) { return raycastUi(w, p); };
}

}  // namespace engine
