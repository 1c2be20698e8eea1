/*
 * Ties a collider's life to the physics layer and answers point and bounds queries. Enabling
 * registers the collider; the layer builds its fixture later, in sync(), from the points
 * localShape() gives.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void Collider2D::onEnable() { physics2D(world()).add(*this); }

void Collider2D::onDisable() {
  // Looks the layer up without creating it: during teardown it may already be gone.
  if (auto* p = world().system<Physics2D>()) p->remove(*this);
}

void Collider2D::onDestroy() { onDisable(); }

bool Collider2D::overlapPoint(Vec2 p) {
  if (!registered_) return false;
  // sync() can rebuild the fixture or leave none, for a flat polygon say, so fixture_ is tested
  // only afterwards.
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

void BoxCollider2D::localShape(LocalShape& out) const {
  float hx = size.x / 2, hy = size.y / 2;
  out.points.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
  out.radius = -1;
}

void CircleCollider2D::localShape(LocalShape& out) const {
  out.points.assign(1, Vec2{0, 0});
  out.radius = std::max(0.0f, radius);
}

void PolygonCollider2D::localShape(LocalShape& out) const {
  out.points.assign(points.begin(), points.end());
  out.radius = -1;
}

}  // namespace engine
