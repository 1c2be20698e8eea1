/*
 * Takes a gem from tap to furnace. The first release while the step waits calls goTimeline(),
 * which allows dragging but clears Stop_key, so a drag works only once the timeline waits again.
 * Touching the furnace swaps move for move2, and fixedUpdate() then pulls the gem in and shrinks
 * it until it is destroyed.
 */
#include "lessons/initials/g/Baoshi.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::g15 {

void Baoshi::start() {
  // A furnace already assigned is kept; otherwise it is looked up under the gem's parent.
  if (!luzi)
    if (auto* p = object().parent()) luzi = p->find("luzi");
}

void Baoshi::goTimeline() {
  if (went_ || !Timeline_::Stop_key) return;
  went_ = true;
  if (auto* t = PlayableDirector.get()) t->play();
  Timeline_::Stop_key = false;
  move = true;
  kit::starAndCount();
}

void Baoshi::onMouseDown() {
  if (!move || !Timeline_::Stop_key) return;
  drag.press(kit::pointerInWorld(world()), transform().position());
}

void Baoshi::onMouseDrag() {
  if (!move || !Timeline_::Stop_key) return;
  engine::Vec3 p = drag.follow(kit::pointerInWorld(world()));
  transform().setPosition({p.x, p.y, transform().position().z});
}

void Baoshi::onMouseUpAsButton() {
  if (!went_) goTimeline();
}

void Baoshi::touched(engine::Collider2D& other) {
  engine::Log::info("碰撞到物体");
  if (move2 || gone_ || !luzi || &other.object() != luzi.get()) return;
  move = false;
  move2 = true;
}

void Baoshi::fixedUpdate() {
  if (!move2 || gone_) return;
  float dt = world().time().fixedDeltaTime();
  auto& t = transform();
  if (auto* furnace = luzi.get()) {
    engine::Vec3 at = t.position(), to = furnace->transform().position();
    engine::Vec3 d{to.x - at.x, to.y - at.y, 0};
    float len = d.length(), step = kSpeed * dt;
    // The last step lands exactly on the furnace instead of passing it.
    t.setPosition(len <= step ? engine::Vec3{to.x, to.y, at.z} : at + d * (step / len));
  }
  engine::Vec3 s = t.localScale();
  if (s.x > 0 || s.y > 0) {
    // Clamped at zero: at 0.02 s a step takes off 1.8, so a scale of 1 goes straight to 0. Size
    // alone ends the flight, even short of the furnace.
    t.setLocalScale({std::max(0.f, s.x - kShrink * dt), std::max(0.f, s.y - kShrink * dt), s.z});
    s = t.localScale();
  }
  if (s.x > 0 || s.y > 0) return;
  gone_ = true;
  move2 = false;
  world().destroy(&object());
  if (auto* furnace = luzi.get())
    if (auto* a = furnace->getComponent<engine::Animator>()) a->setTrigger("1");
}

}  // namespace pinyin::shenmu::g15
