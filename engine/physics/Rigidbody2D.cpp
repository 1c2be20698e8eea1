/*
 * Gives component code access to the velocity, forces and position of an object's Box2D body. Most
 * calls go through body(), which returns null while the component is unregistered and otherwise
 * syncs the layer if the body does not exist yet, so a force can be applied right after enabling.
 * movePosition works the other way round: it writes the transform and lets sync carry it into the
 * body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}

void Rigidbody2D::onEnable() { physics2D(world()).add(*this); }

void Rigidbody2D::onDisable() {
  if (auto* p = world().system<Physics2D>()) p->remove(*this);
}

void Rigidbody2D::onDestroy() { onDisable(); }

b2Body* Rigidbody2D::body() {
  if (!registered_) return nullptr;
  if (!body_) world().system<Physics2D>()->sync();
  return body_;
}

Vec2 Rigidbody2D::velocity() {
  b2Body* b = body();
  if (!b) return {};
  b2Vec2 v = b->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (b2Body* b = body()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() {
  b2Body* b = body();
  return b ? b->GetAngularVelocity() * kDegrees : 0;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  // Box2D works in radians, so 180 degrees per second is passed on as about 3.14.
  if (b2Body* b = body()) b->SetAngularVelocity(degreesPerSecond / kDegrees);
}

void Rigidbody2D::addForce(Vec2 f, int mode) {
  b2Body* b = body();
  if (!b) return;
  // An impulse changes velocity at once, a force acts over the next step. On mass 2, an impulse of
  // 10 adds 5 units per second, while a force of 10 over a 0.02 s step adds 0.1.
  if (mode == Impulse)
    b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
  else
    b->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, int mode) {
  b2Body* b = body();
  if (!b) return;
  if (mode == Impulse)
    b->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
  else
    b->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void Rigidbody2D::addTorque(float torque, int mode) {
  b2Body* b = body();
  if (!b) return;
  if (mode == Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::position() {
  b2Body* b = body();
  if (!b) return transform().position().xy();
  b2Vec2 p = b->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::movePosition(Vec2 p) {
  Vec3 cur = transform().position();
  transform().setPosition({p.x, p.y, cur.z});
  // Without this sync, position() would return the old place until the next step or query.
  if (registered_) world().system<Physics2D>()->sync();
}

bool Rigidbody2D::isAwake() {
  b2Body* b = body();
  return b && b->IsAwake();
}

void Rigidbody2D::wakeUp() {
  if (b2Body* b = body()) b->SetAwake(true);
}

}  // namespace engine
