/*
 * Spawns pads on a fixed beat of game time and pushes each once; a pad removes itself by a timer
 * set when it awakes.
 */
#include "lessonkit/scene/river.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace pinyin::game::river {

engine::Vec2 shoot::direction() const {
  if (fangxiang == "up") return {0, 1};
  if (fangxiang == "down") return {0, -1};
  return {};
}

engine::SceneObject* shoot::spawn() {
  if (!perfab) return nullptr;
  engine::SceneObject* pad = world().instantiate(*perfab, object().parent());
  if (!pad) return nullptr;
  pad->transform().setPosition(transform().position());
  if (auto* body = pad->getComponent<engine::Rigidbody2D>()) body->addForce(direction() * F);
  return pad;
}

void shoot::start() {
  spawn();
  next_ = world().time().time() + kEvery;
}

void shoot::update() {
  // next_ moves on by kEvery, not from the current time, so late frames do not shift the beat.
  // After a 2.5 second gap the loop makes up for the missed pads in one update.
  while (world().time().time() >= next_) {
    spawn();
    next_ += kEvery;
  }
}

void heye::awake() {
  invokeLater(kLife, [this] { world().destroy(&object()); });
}

}  // namespace pinyin::game::river
