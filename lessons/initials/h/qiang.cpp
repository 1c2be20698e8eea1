/*
 * Turns a press, drag and quick release into a shot that catches at most one insect. Dragging
 * moves the object only while TuoDong is set; a quick release fires if the animator is in kReady.
 * The catch waits in chongzi until DestroyChongzi() hands it to step_.fall, and update() drives
 * the step.
 */
#include "lessons/initials/h/qiang.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin::shenmu::h17 {

void qiang::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
  step_.fall.droptime = step_.fall.resetTo = droptime;
}

void qiang::update() {
  step_.update(world().time().deltaTime(), chongzi_All.get(), FgameObject.get(), TgameObject.get());
}

void qiang::onMouseDown() {
  engine::Log::info("点击了");
  MousePosition = kit::pointerInWorld(world());
  drag_.press(MousePosition, transform().position());
  tap_.ClickTime = 0;
}

void qiang::onMouseDrag() {
  tap_.dragged(world().time().deltaTime());
  // fire() zeroes MousePosition, so zero here means there is no press to follow.
  if (!TuoDong || MousePosition == engine::Vec3{}) return;
  engine::Log::info("保持点击");
  engine::Vec3 p = drag_.follow(kit::pointerInWorld(world()));
  MousePosition = drag_.MousePosition;
  transform().setPosition({p.x, p.y, transform().position().z});
}

void qiang::onMouseUpAsButton() {
  engine::Animator* a = anim.get();
  // A true ready also proves anim is set, which fire() relies on when it sets the trigger.
  bool ready = a && a->isInState(kReady);
  if (tap_.released(kTapSeconds) && ready) fire();
}

void qiang::fire() {
  TuoDong = false;
  MousePosition = {};
  anim->setTrigger("dianji");
  if (auto* s = Audio.get()) s->play();
  engine::SceneObject* hit = kit::rayCatch(world(), rayStart(transform().position()), kRayLength);
  // A held or still falling insect blocks a new catch, so chongzi is not overwritten.
  if (hit && !chongzi && !step_.fall.falling() && !hit->markedForDestroy()) {
    chongzi = hit;
    engine::Log::info("捕捉到虫子：" + hit->name());
  } else {
    engine::Log::info("未捕捉到虫子");
  }
}

void qiang::DestroyChongzi() {
  engine::SceneObject* caught = chongzi.get();
  // Emptied first, so a repeated call finds nothing and gives no second star.
  chongzi.reset();
  if (caught && step_.fall.take(caught)) kit::starAndCount();
}

}  // namespace pinyin::shenmu::h17
