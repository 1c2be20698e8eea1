#pragma once
// A raycaster for EventSystem::setRaycaster that finds UI first, then 2D colliders: the topmost
// raycast-target graphic under the point, else the object of the topmost collider there through
// the main camera (Physics2D::overlapPointAll order, on Physics2D::pointerLayerMask).
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class World;
class SceneObject;

// The object of the topmost 2D collider under a screen point, or null (no camera, no collider).
SceneObject* raycastPhysics2D(World& world, Vec2 screen);
// UI first, then 2D colliders.
SceneObject* raycastUiAndPhysics2D(World& world, Vec2 screen);

inline EventSystem::Raycaster physicsRaycaster() {
  return [](World& w, Vec2 p) { return raycastUiAndPhysics2D(w, p); };
}

}  // namespace engine
