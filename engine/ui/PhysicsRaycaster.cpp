/*
 * Finds the object under a screen point, asking the 2D colliders only when no UI graphic is hit.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

SceneObject* raycastPhysics2D(World& world, Vec2 screen) {
  auto* physics = world.system<Physics2D>();
  if (!physics) return nullptr;
  Collider2D* c = physics->colliderAtScreenPoint(world, screen);
  return c ? &c->object() : nullptr;
}

SceneObject* raycastUiAndPhysics2D(World& world, Vec2 screen) {
  // A graphic hit here hides the colliders behind it, whether or not it handles events.
  if (SceneObject* ui = raycastUi(world, screen)) return ui;
  return raycastPhysics2D(world, screen);
}

}  // namespace engine
