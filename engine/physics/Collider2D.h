#pragma once
// 2D colliders: a box, a circle or a convex polygon in the object's local space, on the layer's
// Box2D world. A collider joins the Rigidbody2D on its own object; without one it follows its
// transform (position, rotation, scale through the parent chain) at every fixed step.
//
// Events, delivered to every active component of the collider's object:
//  - onTriggerEnter2D / onTriggerExit2D when a pair with at least one trigger starts or stops
//    overlapping, onCollisionEnter2D when two solid colliders start touching. Overlaps are found
//    by the layer itself after each fixed step, so colliders that only follow their transforms
//    meet too. A collider that is disabled or destroyed leaves its pairs without an exit.
//  - the mouse hooks of ColliderMouseHandler (engine/physics/ColliderMouse.h).
#include <vector>

#include "engine/core/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Physics2D;

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;  // local units
  // 0..31; ray casts and pointer hits take a mask of layers (bit 1 << layer).
  int layer = 0;
  float density = 1;
  float friction = 0.4f;
  float bounciness = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The body this collider belongs to, or null when it follows its transform.
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  // True when the world point lies inside the collider as it stands now.
  bool overlapPoint(Vec2 worldPoint);
  // World bounding box of the shape (after the last fixed step or query).
  Rect bounds();

 protected:
  // Shape points in the object's local space: a box or polygon gives its corners; a circle gives
  // its centre and radius is set.
  struct LocalShape {
    std::vector<Vec2> points;
    float radius = -1;  // >= 0: a circle around points[0]
  };
  // Fills out, reusing its buffer: no allocation once it has grown.
  virtual void localShape(LocalShape& out) const = 0;

 private:
  friend class Physics2D;
  b2Body* ownBody_ = nullptr;  // when not on a rigidbody
  b2Fixture* fixture_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  std::vector<float> shapeKey_;  // what the fixture was built from
  unsigned serial_ = 0;          // registration number, orders pairs and hits
  bool registered_ = false;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  void localShape(LocalShape& out) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void localShape(LocalShape& out) const override;
};

// A convex polygon of 3 to 8 points (more are dropped; a concave outline becomes its hull).
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

 protected:
  void localShape(LocalShape& out) const override;
};

}  // namespace engine
