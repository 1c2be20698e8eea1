/*
 * Drags the spray and turns a quick release into one ray that can catch one insect. A catch goes
 * straight to step_.fall, with no wait for the animation, and update() drives the step.
 */
#include "lessons/initials/m/shachongji.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin::shenmu::m09 {

void shachongji::start() {
  if (auto* first = object().child(0)) anim_ = first->getComponent<engine::Animator>();
  audio_ = object().getComponent<engine::AudioSource>();
  step_.fall.droptime = step_.fall.resetTo = droptime;
}

void shachongji::update() {
  step_.update(world().time().deltaTime(), chongzi_All.get(), FgameObject.get(), TgameObject.get());
}

void shachongji::onMouseDown() {
  drag_.press(kit::pointerInWorld(world()), transform().position());
  tap_.ClickTime = 0;
}

void shachongji::onMouseDrag() {
  transform().setPosition(drag_.follow(kit::pointerInWorld(world())));
  tap_.dragged(world().time().deltaTime());
}

void shachongji::onMouseUpAsButton() {
  engine::Animator* a = anim_.get();
  // Being ready also proves anim_ is set, which spray() uses without a check.
  bool ready = a && a->isInState(kReady);
  if (tap_.released(kTapSeconds) && ready) spray();
}

void shachongji::spray() {
  engine::Log::info("喷出杀虫剂");
  anim_->setTrigger("click");
  // A sound still playing is left to finish, not restarted.
  if (auto* s = audio_.get(); s && !s->isPlaying()) s->play();
  engine::SceneObject* hit = kit::rayCatch(world(), rayStart(transform().position()), kRayLength);
  // From (1, 2) the ray starts at (1.4, 2.9). The star is given only if take() accepts the insect.
  if (hit && step_.fall.take(hit)) {
    engine::Log::info("捕捉到虫子：" + hit->name());
    kit::starAndCount();
  } else {
    engine::Log::info("未捕捉到虫子");
  }
}

}  // namespace pinyin::shenmu::m09
