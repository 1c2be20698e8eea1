#pragma once
// A Box2D body for its object. Colliders on the same object are its fixtures. Each fixed step
// the layer pushes a transform the code moved into the body, steps the world, and writes the
// body's position (and, unless freezeRotation, its turn about z) back into the transform.
// Bodies are expected on objects whose parents do not rotate.
#include "engine/core/Component.h"

class b2Body;

namespace engine {

class Physics2D;

class Rigidbody2D : public Component {
 public:
  enum BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
  enum ForceMode { Force = 0, Impulse = 1 };
  int bodyType = Dynamic;
  float mass = 1;             // kilograms, spread over the colliders' areas
  float drag = 0;             // linear damping
  float angularDrag = 0.05f;  // angular damping
  float gravityScale = 1;
  bool freezeRotation = false;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // World units per second; degrees per second.
  Vec2 velocity();
  void setVelocity(Vec2 v);
  float angularVelocity();
  void setAngularVelocity(float degreesPerSecond);
  void addForce(Vec2 force, int mode = Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, int mode = Force);
  void addTorque(float torque, int mode = Force);
  // The body's position (world units) as the simulation has it.
  Vec2 position();
  // Teleports the body (and its transform) now.
  void movePosition(Vec2 worldPoint);
  bool isAwake();
  void wakeUp();

 private:
  friend class Physics2D;
  b2Body* body();  // created on first use
  b2Body* body_ = nullptr;
  Vec3 lastPosition_;    // transform position after the last push or pull
  float lastAngle_ = 0;  // radians, likewise
  bool registered_ = false;
};

}  // namespace engine
