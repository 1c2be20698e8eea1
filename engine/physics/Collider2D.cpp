/*
 * Registers colliders with the world's physics layer and answers point and bounds queries from
 * their Box2D fixture. Both queries sync first, so changes made since the last step count, and a
 * degenerate shape may still leave no fixture. The localShape overrides supply the points and
 * radius from which the layer builds that fixture.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void Collider2D::onEnable() { physics2D(world()).add(*this); }

void Collider2D::onDisable() {
  // Looked up rather than fetched with physics2D(), which would create a layer just to unregister
  // from it.
  if (auto* p = world().system<Physics2D>()) p->remove(*this);
}

void Collider2D::onDestroy() { onDisable(); }

bool Collider2D::overlapPoint(Vec2 p) {
  if (!registered_) return false;
  world().system<Physics2D>()->sync();
  return fixture_ && fixture_->TestPoint({p.x, p.y});
}

Rect Collider2D::bounds() {
  if (!registered_) return {};
  world().system<Physics2D>()->sync();
  if (!fixture_) return {};
  const b2AABB& box = fixture_->GetAABB(0);
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

Collider2D::LocalShape BoxCollider2D::localShape() const {
  float hx = size.x / 2, hy = size.y / 2;
  return {{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}};
}

Collider2D::LocalShape CircleCollider2D::localShape() const { return {{{0, 0}}, std::max(0.0f, radius)}; }

Collider2D::LocalShape PolygonCollider2D::localShape() const { return {points}; }

}  // namespace engine
