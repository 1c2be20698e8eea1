/*
 * Turns pointer positions into the parent's space and moves the star there. A press stores the
 * grip offset, drags add it back, and a release returns to the position saved by start.
 */
#include "lessonkit/scene/xingxing.h"

#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"

namespace pinyin::map3 {

namespace {
std::string text(engine::Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

void xingxing::start() { Ps = transform().localPosition(); }

bool xingxing::pointer(const engine::PointerEvent& e, engine::Vec3& at) const {
  engine::SceneObject* parent = object().parent();
  return parent && engine::uiPointToLocal(world(), *parent, e.position, at);
}

void xingxing::onPointerDown(const engine::PointerEvent& e) {
  engine::Vec3 at;
  // With the star at x 100 and the press at 90 the offset is 10, so a finger at 200 puts the star
  // at 210 and it does not jump to the finger.
  if (pointer(e, at)) Distance = transform().localPosition() - at;
}

void xingxing::onDrag(const engine::PointerEvent& e) {
  engine::Vec3 at;
  if (!pointer(e, at)) return;
  engine::Vec3 p = at + Distance;
  // Only x and y follow the finger; z keeps the star's depth.
  transform().setLocalPosition({p.x, p.y, transform().localPosition().z});
}

void xingxing::onPointerUp(const engine::PointerEvent&) {
  transform().setLocalPosition(Ps);
  engine::Log::info("==========" + text(Ps));
}

void xingxing::onTriggerEnter2D(engine::Collider2D& other) {
  // Contacts with other objects are ignored, so the star can pass over them.
  if (other.object().name() != "daidai_zou0001") return;
  if (auto* a = move.get()) a->setSpeed(1);
  if (auto* a = AN.get()) a->setSpeed(1);
  object().setActive(false);
}

}  // namespace pinyin::map3
