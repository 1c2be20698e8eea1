/*
 * Takes the gem through a tap, a drag and a flight into luzi, each opened by a static flag of
 * Timeline_way. The tap and the furnace contact close their own flags, so each counts once per
 * opening. Both clear Timeline_::Stop_key; the tap plays the timeline at once, the flight only
 * when update() reaches the furnace.
 */
#include "lessons/initials/k/Baoshi.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/catching.h"
#include "lessons/initials/k/Timeline_way.h"

namespace pinyin::shenmu::k16 {

void Baoshi::start() {
  Ps = transform().position();
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!luzi)
    if (auto* p = object().parent()) luzi = p->find(kFurnace);
}

void Baoshi::onMouseUpAsButton() {
  if (!Timeline_way::BaoshiOn) return;
  Timeline_way::BaoshiOn = false;
  kit::starAndCount();
  if (auto* a = anim.get()) a->setBool("dianji", true);
  Timeline_::Stop_key = false;
  if (auto* t = PlayableDirector.get()) t->play();
}

void Baoshi::onMouseDown() {
  if (Timeline_way::TuoDong) drag.press(kit::pointerInWorld(world()), transform().position());
}

void Baoshi::onMouseDrag() {
  if (!Timeline_way::TuoDong) return;
  engine::Vec3 p = drag.follow(kit::pointerInWorld(world()));
  transform().setPosition({p.x, p.y, transform().position().z});
}

void Baoshi::onMouseUp() {
  if (Timeline_way::TuoDong) transform().setPosition(Ps);
}

void Baoshi::touched(engine::Collider2D& other) {
  if (!Timeline_way::LuziOn || flying_ || arrived_ || other.object().name() != kFurnace) return;
  Timeline_way::LuziOn = false;
  kit::starAndCount();
  // Closing the drag also keeps onMouseUp() from putting the gem back at Ps during the flight.
  Timeline_way::TuoDong = false;
  Timeline_::Stop_key = false;
  flying_ = true;
}

void Baoshi::update() {
  if (!flying_) return;
  float dt = world().time().deltaTime();
  auto& t = transform();
  engine::SceneObject* furnace = luzi.get();
  engine::Vec3 at = t.position();
  // Without a furnace the target is the gem's own position, so the flight ends in this frame.
  engine::Vec3 to = furnace ? furnace->transform().position() : at;
  to.z = at.z;
  engine::Vec3 d = to - at;
  float len = d.length(), step = kSpeed * dt;
  // With 0.5 left and a step of 0.1 the gem covers a fifth of the way; with 0.05 left it lands
  // exactly. A zero len takes the first branch, so it is never a divisor.
  t.setPosition(len <= step ? to : at + d * (step / len));
  engine::Vec3 s = t.localScale();
  // Stops at zero, since a negative scale would mirror the gem.
  t.setLocalScale({std::max(0.f, s.x - kShrink * dt), std::max(0.f, s.y - kShrink * dt), s.z});
  if (len > step) return;
  flying_ = false;
  arrived_ = true;
  object().setActive(false);
  if (auto* tl = PlayableDirector.get()) tl->play();
}

}  // namespace pinyin::shenmu::k16
