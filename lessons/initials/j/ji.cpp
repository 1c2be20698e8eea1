/*
 * Handles one chosen insect at a time. A tap on a chongzi passes its object to choose(), which
 * stores it and triggers the animator; DestroyChongzi() then hands it to step_.fall, and update()
 * drives the step.
 */
#include "lessons/initials/j/ji.h"

#include "engine/core/World.h"

namespace pinyin::shenmu::j18 {

void ji::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
  step_.fall.droptime = step_.fall.resetTo = droptime;
}

void ji::update() { step_.update(world().time().deltaTime(), chongzi_All.get(), FgameObject.get(), TgameObject.get()); }

bool ji::choose(engine::SceneObject& insect) {
  engine::Animator* a = anim.get();
  if (!a || !a->isInState(kReady) || chongzi || insect.markedForDestroy()) return false;
  // The trigger is the insect's object name, so renaming the object means renaming the trigger
  // too.
  a->setTrigger(insect.name());
  chongzi = &insect;
  return true;
}

void ji::DestroyChongzi() {
  engine::SceneObject* chosen = chongzi.get();
  // With nothing chosen there is no sound and no star.
  if (!chosen) return;
  if (auto* s = Audio.get()) s->play();
  kit::starAndCount();
  step_.fall.take(chosen);
  chongzi.reset();
}

void chongzi::onMouseUpAsButton() {
  if (auto* chick = Ji.get()) chick->choose(object());
}

}  // namespace pinyin::shenmu::j18
