/*
 * Works out where objects sit, in local and world space. A plain transform uses its stored
 * position, while a rectangle under a parent derives it from the parent's rectangle, its anchors
 * and its anchored position. World values come from recursing up the parent chain. rect and
 * worldCorners cache their results against one epoch shared by all transforms, so a change to any
 * of them makes every cache stale.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Rect Transform::parentRect() const {
  SceneObject* p = owner_->parent();
  if (p && p->transform().isRect()) return p->transform().rect();
  // A root rectangle (or one under a plain transform) fills the root size around its pivot.
  Vec2 s = rootSize_;
  // A root size of 1920 x 1080 gives {-960, -540, 1920, 1080}.
  return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
}

Vec2 Transform::anchorPoint() const {
  Rect pr = parentRect();
  Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  // The pivot picks a point between the two anchors. In a parent of {-960, -540, 1920, 1080},
  // anchors (0, 0) and (1, 1) with pivot (0.5, 0.5) give (0, 0); both anchors at (1, 1) give (960,
  // 540).
  return amin + (amax - amin) * pivot_;
}

void Transform::makeRect() {
  if (isRect_) return;
  isRect_ = true;
  // Keep the local position, also for when a root is later put under a parent.
  anchoredPosition_ = position_.xy() - anchorPoint();
  z_ = position_.z;
  // The fields above were assigned directly, not through set, so the caches must be dropped here.
  changed();
}

Rect Transform::rect() const {
  if (!isRect_) return {};
  // Read before the calculation, so a change during it leaves an older stamp and the next call
  // recomputes.
  const uint64_t now = epoch();
  if (rectAt_ == now) return rect_;
  Vec2 size = rootSize_;
  if (owner_->parent()) {
    Rect pr = parentRect();
    // sizeDelta_ is added to the anchored span: anchors 0 to 1 in a 1920 wide parent with -100
    // give 1820. With equal anchors it is the size itself.
    size = Vec2{(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height} + sizeDelta_;
  }
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectAt_ = now;
  return rect_;
}

Vec3 Transform::localPosition() const {
  if (!isRect_ || !owner_->parent()) return position_;
  Vec2 p = anchorPoint() + anchoredPosition_;
  return {p.x, p.y, z_};
}

void Transform::setLocalPosition(Vec3 p) {
  if (!isRect_ || !owner_->parent()) {
    set(position_, p);
    return;
  }
  // Shifts the anchored position by the difference and leaves the anchors alone: from x 10 to 25
  // adds 15.
  Vec3 now = localPosition();
  set(anchoredPosition_, anchoredPosition_ + Vec2{p.x - now.x, p.y - now.y});
  set(z_, p.z);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = rotation_.rotate(local * scale_) + localPosition();
  if (SceneObject* parent = owner_->parent()) return parent->transform().transformPoint(p);
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = world;
  if (SceneObject* parent = owner_->parent()) p = parent->transform().inverseTransformPoint(world);
  p = p - localPosition();
  // The conjugate equals the inverse only for a unit quaternion.
  Quat inv{-rotation_.x, -rotation_.y, -rotation_.z, rotation_.w};
  p = inv.rotate(p);
  // A zero scale divides by 1 instead, which avoids a division by zero.
  auto safe = [](float v) { return v == 0 ? 1.0f : v; };
  return {p.x / safe(scale_.x), p.y / safe(scale_.y), p.z / safe(scale_.z)};
}

Vec3 Transform::position() const {
  if (SceneObject* parent = owner_->parent()) return parent->transform().transformPoint(localPosition());
  return localPosition();
}

void Transform::setPosition(Vec3 world) {
  if (SceneObject* parent = owner_->parent())
    setLocalPosition(parent->transform().inverseTransformPoint(world));
  else
    setLocalPosition(world);
}

Quat Transform::rotation() const {
  if (SceneObject* parent = owner_->parent()) return parent->transform().rotation() * rotation_;
  return rotation_;
}

// Multiplies the scales along the chain without regard to rotations between them.
Vec3 Transform::lossyScale() const {
  if (SceneObject* parent = owner_->parent()) return parent->transform().lossyScale() * scale_;
  return scale_;
}

void Transform::worldCorners(Vec3 out[4]) const {
  const uint64_t now = epoch();
  if (cornersAt_ != now) {
    Rect r = rect();
    corners_[0] = transformPoint({r.x, r.y, 0});
    corners_[1] = transformPoint({r.x, r.y + r.height, 0});
    corners_[2] = transformPoint({r.x + r.width, r.y + r.height, 0});
    corners_[3] = transformPoint({r.x + r.width, r.y, 0});
    cornersAt_ = now;
  }
  for (int i = 0; i < 4; ++i) out[i] = corners_[i];
}

}  // namespace engine
