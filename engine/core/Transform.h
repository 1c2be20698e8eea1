#pragma once
// Position, rotation and scale relative to the parent; UI objects also carry rectangle data.
#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& object() const { return *owner_; }

  // Local position. For rectangle transforms it follows the anchors and anchored position.
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return rotation_; }
  void setLocalRotation(Quat q) { set(rotation_, q); }
  Vec3 localEulerAngles() const { return rotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { set(rotation_, Quat::euler(e.x, e.y, e.z)); }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) { set(scale_, s); }

  // World space, through the parent chain.
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Rectangle data (UI objects).
  bool isRect() const { return isRect_; }
  // Gives the transform rectangle data; it keeps its local position (as its anchored position).
  void makeRect();
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 pivot() const { return pivot_; }
  void setAnchorMin(Vec2 v) {
    makeRect();
    set(anchorMin_, v);
  }
  void setAnchorMax(Vec2 v) {
    makeRect();
    set(anchorMax_, v);
  }
  void setAnchoredPosition(Vec2 v) {
    makeRect();
    set(anchoredPosition_, v);
  }
  void setSizeDelta(Vec2 v) {
    makeRect();
    set(sizeDelta_, v);
  }
  void setPivot(Vec2 v) {
    makeRect();
    set(pivot_, v);
  }
  float z() const { return z_; }
  // Own rectangle in local space (x, y is the lower-left corner relative to the pivot). A
  // rectangle lays out against its parent's rectangle; under a parent without one, against the
  // screen (the root size centred on the parent); without a parent it fills the root size.
  Rect rect() const;
  // Four corners in world space: lower-left, upper-left, upper-right, lower-right.
  void worldCorners(Vec3 out[4]) const;

  // Size of the rectangle an unparented rectangle transform fills (a root canvas).
  static void setRootRectSize(Vec2 size) {
    if (rootSize_ == size) return;
    rootSize_ = size;
    changed();
  }
  static Vec2 rootRectSize() { return rootSize_; }

  // Call when an object's parent changes: rectangles and corners are kept until anything a
  // transform depends on changes.
  static void changed() { epoch_.fetch_add(1, std::memory_order_relaxed); }

 private:
  // Bit-for-bit: a sign of zero or a NaN is a change too.
  template <typename T>
  static void set(T& field, const T& v) {
    if (std::memcmp(&field, &v, sizeof field) == 0) return;
    field = v;
    changed();
  }
  static uint64_t epoch() { return epoch_.load(std::memory_order_relaxed); }
  Rect parentRect() const;
  // Where the pivot sits in the parent's space with a zero anchored position.
  Vec2 anchorPoint() const;

  SceneObject* owner_;
  Vec3 position_{};
  Quat rotation_{};
  Vec3 scale_{1, 1, 1};
  bool isRect_ = false;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, anchoredPosition_{}, sizeDelta_{100, 100}, pivot_{0.5f, 0.5f};
  float z_ = 0;
  static inline Vec2 rootSize_{1920, 1080};
  // Bumped by every change to any transform or parent link; 0 in a cache means never filled.
  static inline std::atomic<uint64_t> epoch_{1};
  mutable uint64_t rectAt_ = 0, cornersAt_ = 0;
  mutable Rect rect_{};
  mutable Vec3 corners_[4]{};
};

}  // namespace engine
