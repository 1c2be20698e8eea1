/*
 * Picks the camera that serves as the view and converts points between screen pixels and world
 * units with one scale: a view height of 2 * orthographicSize spread over the screen height.
 */
#include "engine/render/Camera.h"

#include "engine/core/CachedCast.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

namespace engine {

Camera* Camera::main(World& world) {
  Camera* found = nullptr;
  world.anyActiveObject([&](SceneObject& o) {
    for (auto& component : o.components())
      if (auto* c = cachedCast<Camera>(component.get()); c && c->alive() && c->isMain && c->enabled()) {
        found = c;
        return true;
      }
    return false;
  });
  return found;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  Vec2 size = world().app().screenSize();
  // At orthographicSize 5.4 and a height of 1080 this is 10.8 / 1080 = 0.01 units per pixel.
  float unitsPerPixel = size.y > 0 ? 2 * orthographicSize / size.y : 0;
  Vec3 c = transform().position();
  return {c.x + (screen.x - size.x / 2) * unitsPerPixel, c.y + (screen.y - size.y / 2) * unitsPerPixel, screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  Vec2 size = world().app().screenSize();
  float pixelsPerUnit = orthographicSize > 0 ? size.y / (2 * orthographicSize) : 0;
  Vec3 c = transform().position();
  return {(w.x - c.x) * pixelsPerUnit + size.x / 2, (w.y - c.y) * pixelsPerUnit + size.y / 2, w.z};
}

}  // namespace engine
