/*
 * Drags an object under two flags: TuoDong lets the mouse handlers move it, and move marks that it
 * has arrived and blocks any further start.
 */
#include "lessons/initials/w/hp.h"

#include "engine/platform/Log.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::w29 {

void hp::start() { Ps = transform().position(); }

void hp::startTuoDong() {
  if (!move) TuoDong = true;
}

void hp::onMouseDown() {
  if (TuoDong) drag.press(kit::pointerInWorld(world()), transform().position());
}

void hp::onMouseDrag() {
  if (!TuoDong) return;
  engine::Vec3 p = drag.follow(kit::pointerInWorld(world()));
  transform().setPosition({p.x, p.y, Ps.z});
}

void hp::onMouseUp() {
  if (TuoDong) transform().setPosition(Ps);
}

void hp::touched(engine::Collider2D& other) {
  if (move || !luzi || &other.object() != luzi.get()) return;
  move = true;
  // Without this, letting go after the arrival would send the object back to Ps.
  TuoDong = false;
  if (auto* t = PlayableDirector.get()) t->play();
  engine::Log::info("碰撞");
  kit::starAndCount();
}

}  // namespace pinyin::shenmu::w29
