/*
 * Drags the hammer and swings it on a quick release. The swing clears move, which blocks dragging
 * and further swings until anmiBack() sets it again and casts the rays for a catch. A caught
 * insect goes to step_.fall, driven by update().
 */
#include "lessons/initials/p/chuizi_chongzi.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin::shenmu::p08 {

void chuizi_chongzi::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
  step_.fall.droptime = step_.fall.resetTo = droptime;
}

void chuizi_chongzi::update() {
  step_.update(world().time().deltaTime(), chongziAll.get(), FgameObject.get(), TgameObject.get());
}

void chuizi_chongzi::onMouseDown() {
  drag_.press(kit::pointerInWorld(world()), transform().position());
  tap_.ClickTime = 0;
}

void chuizi_chongzi::onMouseDrag() {
  // Counted before the move check, so holding time adds up even while the hammer is locked.
  tap_.dragged(world().time().deltaTime());
  if (!move) return;
  engine::Vec3 p = drag_.follow(kit::pointerInWorld(world()));
  transform().setPosition({p.x, p.y, transform().position().z});
}

void chuizi_chongzi::onMouseUpAsButton() {
  if (!tap_.released(kTapSeconds) || !move) return;
  move = false;
  if (auto* a = anim.get()) a->setBool("dianji", true);
}

void chuizi_chongzi::anmiBack() {
  if (auto* a = anim.get()) a->setBool("dianji", false);
  if (auto* s = Audio.get()) s->play();
  move = true;
  engine::Vec3 at = transform().position();
  // For a hammer at y = 2 the rays start at 1.1, 1.2, 1.3, 1.4 and 1.5, and the lowest hit wins.
  for (int k = 0; k < kRays; ++k) {
    if (engine::SceneObject* hit = kit::rayCatch(world(), rayStart(at, k), kRayLength)) {
      // A refused insect ends the search; the higher rays are not tried for another.
      if (!step_.fall.take(hit)) break;
      engine::Log::info("捕捉到虫子：" + hit->name());
      return;
    }
  }
  engine::Log::info("未捕捉到虫子");
}

}  // namespace pinyin::shenmu::p08
