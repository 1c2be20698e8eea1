/*
 * Shared mechanics for touch games that catch insects. A ray hit is handed to
 * FallingInsect::take(), and update() then drops and spins the insect until its time runs out and
 * it is destroyed. containerEmpty() tells when a step has nothing left to catch, and moveOn()
 * switches to the next step or finishes the lesson.
 */
#include "lessonkit/catching.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "lessonkit/GoodGame.h"
#include "progress/scoreMain.h"

namespace pinyin::kit {

engine::Vec3 pointerInWorld(engine::World& world) {
  engine::Vec2 p = world.input().pointerPosition();
  if (auto* cam = engine::Camera::main(world)) return cam->screenToWorldPoint({p.x, p.y, 0});
  return {p.x, p.y, 0};
}

engine::SceneObject* rayCatch(engine::World& world, engine::Vec2 from, float length) {
  auto hit = engine::physics2D(world).raycast(from, {1, 0}, length, engine::layerBit(engine::kInsectLayer));
  return hit ? &hit->collider->object() : nullptr;
}

bool FallingInsect::take(engine::SceneObject* hit) {
  if (!hit || falling() || hit->markedForDestroy()) return false;
  chongzi = hit;
  return true;
}

void FallingInsect::update(float dt) {
  engine::SceneObject* insect = chongzi.get();
  if (!insect) return;
  // Something else destroyed the insect: let go of it and restore the timer, so the next one can
  // be taken.
  if (insect->markedForDestroy()) {
    chongzi = nullptr;
    droptime = resetTo;
    return;
  }
  droptime -= dt;
  auto& t = insect->transform();
  engine::Vec3 p = t.localPosition();
  t.setLocalPosition({p.x, p.y - speed * dt, p.z});
  engine::Quat q = t.localRotation();
  // Changing z alone breaks the unit length a rotation needs, so the quaternion is normalised
  // again below.
  q.z -= spin * dt;
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n > 0) q = {q.x / n, q.y / n, q.z / n, q.w / n};
  t.setLocalRotation(q);
  if (droptime < 0) {
    insect->world().destroy(insect);
    chongzi = nullptr;
    droptime = resetTo;
  }
}

bool containerEmpty(const engine::SceneObject* container) {
  if (!container) return true;
  // Children already marked for destruction count as gone, though they are still in the list.
  for (auto& child : container->children())
    if (!child->markedForDestroy()) return false;
  return true;
}

bool PerScene::firstIn(const engine::SceneObject& object) {
  engine::Scene* scene = object.scene();
  unsigned long serial = scene ? scene->serial() : 0;
  // An object without a scene has serial 0, which equals the initial seen, so it does not count as
  // first.
  if (serial == seen) return false;
  seen = serial;
  return true;
}

void starAndCount() {
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();
}

void moveOn(engine::SceneObject* from, engine::SceneObject* to) {
  if (to && to->name() == "goodgame") {
    engine::Scene* scene = to->scene();
    GoodGame::finishLesson(to->world(), scene ? scene->name() : "");
  } else if (from) {
    from->setActive(false);
  }
  if (to) to->setActive(true);
}

}  // namespace pinyin::kit
