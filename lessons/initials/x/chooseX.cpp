/*
 * Judges a press on a choice: onMouseDown() tests the point of xigua for a collider and goes on to
 * right() or wrong(). dianji is the input lock: an accepted press clears it, and wrongFor() sets
 * it again once the wrong-answer sound has had its time. After a right choice it stays cleared.
 */
#include "lessons/initials/x/chooseX.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::x20 {

void chooseX::start() {
  if (!xigua) xigua = object().find("xigua");
  if (!xigua) xigua = world().findObject("xigua");
  if (!chang) chang = world().findObject("chang");
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
}

bool chooseX::accepts() const {
  if (!dianji) return false;
  engine::SceneObject* parent = object().parent();
  engine::SceneObject* grand = parent ? parent->parent() : nullptr;
  // A missing parent, grandparent or audio source counts as a quiet voice, so the press is taken.
  auto* voice = grand ? grand->getComponent<engine::AudioSource>() : nullptr;
  return !(voice && voice->isPlaying());
}

bool chooseX::hitAt(engine::World& world, engine::Vec2 point) {
  return engine::physics2D(world).raycast(point, {0, 0}, kLength).has_value();
}

void chooseX::onMouseDown() {
  if (!accepts()) return;
  dianji = false;
  if (auto* first = object().child(0)) first->setActive(false);
  engine::SceneObject* at = xigua.get();
  if (!at) return;
  engine::Vec3 p = at->transform().position();
  bool hit = hitAt(world(), {p.x, p.y});
  engine::Log::info((hit ? "选对了：" : "选错了：") + object().name());
  if (hit)
    right();
  else
    wrong();
}

void chooseX::onMouseUp() {
  if (auto* first = object().child(0)) first->setActive(true);
}

void chooseX::right() {
  kit::starAndCount();
  if (auto* parent = object().parent()) parent->setActive(false);
  if (auto* t = PlayableDirector.get()) t->play();
}

void chooseX::wrong() {
  // Without an audio source or clip the length stays 0, and wrongFor() then unlocks the choice
  // without waiting a frame.
  double length = 0;
  if (auto* a = Audio.get()) {
    a->play();
    if (a->clip) length = a->clip->length;
  }
  setXiguaSpeed(0);
  setNo(true);
  startRoutine(wrongFor(length));
}

engine::Routine chooseX::wrongFor(double seconds) {
  double t = 0;
  while (t < seconds) {
    co_await engine::nextFrame();
    // Time is summed from frame deltas: at 0.25 s a frame, a 1 s sound holds the lock for four
    // frames.
    t += world().time().deltaTime();
  }
  dianji = true;
  setXiguaSpeed(1);
  setNo(false);
  engine::Log::info("可以再选：" + object().name());
}

void chooseX::setXiguaSpeed(float speed) {
  if (auto* o = xigua.get())
    if (auto* a = o->getComponent<engine::Animator>()) a->setSpeed(speed);
}

void chooseX::setNo(bool no) {
  if (auto* o = chang.get())
    if (auto* a = o->getComponent<engine::Animator>()) a->setBool("no", no);
}

}  // namespace pinyin::shenmu::x20
