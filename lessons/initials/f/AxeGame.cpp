/*
 * Runs the axe and the insects it strikes. Dianji admits a press, Dry marks a drag in progress and
 * move permits dragging; hit() clears all three, and Back() restores the first and last once the
 * swing is over. The insects count their own hits, and the axe's update() leaves the step when
 * their container is empty.
 */
#include "lessons/initials/f/AxeGame.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "lessonkit/catching.h"

namespace pinyin::pindu::shenmu::f10 {

void sm_f_futou::start() {
  Ps = transform().position();
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
}

void sm_f_futou::update() {
  // movedOn_ makes the move-on happen once, though the container stays empty on later frames.
  if (movedOn_ || !kit::containerEmpty(chongzi_All.get())) return;
  movedOn_ = true;
  kit::moveOn(FgameObject.get(), TgameObject.get());
}

void sm_f_futou::onMouseDown() {
  if (!Dianji) return;
  if (auto* a = anim.get()) {
    a->setBool("move", true);
    a->setBool("idle", false);
  }
  Dianji = false;
  Dry = true;
  drag_.press(kit::pointerInWorld(world()), transform().position());
}

void sm_f_futou::onMouseDrag() {
  if (!move || !Dry) return;
  engine::Vec3 p = drag_.follow(kit::pointerInWorld(world()));
  transform().setPosition({p.x, p.y, 0});
}

void sm_f_futou::onMouseUpAsButton() {
  // After a hit, move is false, so letting go can't send the axe home before Back() does.
  if (!move) return;
  goHome();
  if (auto* a = anim.get()) a->setBool("move", false);
  Dianji = true;
}

void sm_f_futou::goHome() {
  transform().setPosition(Ps);
  if (auto* a = anim.get()) a->setBool("idle", true);
}

void sm_f_futou::hit() {
  if (auto* a = anim.get()) {
    a->setBool("back", true);
    a->setBool("move", false);
  }
  if (auto* s = Audio.get(); s && s->clip) s->play();
  move = Dianji = Dry = false;
}

void sm_f_futou::Back() {
  goHome();
  if (auto* a = anim.get()) a->setBool("back", false);
  move = Dianji = true;
  engine::Log::info("斧头回到原处");
}

void sm_f_chongzi::start() {
  fall_.droptime = fall_.resetTo = 3;
  fall_.speed = 3;
  fall_.spin = 5;
}

void sm_f_chongzi::onTriggerEnter2D(engine::Collider2D& other) {
  // The axe is recognised by its object's name, so renaming that object stops hits from counting.
  // An insect already falling is ignored, which keeps one insect to one star.
  if (other.object().name() != "sm_f_futou" || fall_.falling()) return;
  if (auto* c = object().getComponent<engine::CircleCollider2D>()) c->setEnabled(false);
  kit::starAndCount();
  fall_.take(&object());
}

void sm_f_pindu_futou::Enter() {
  if (auto* a = anim ? anim.get() : object().getComponent<engine::Animator>()) a->setTrigger("idle");
}

}  // namespace pinyin::pindu::shenmu::f10
