/*
 * Starts a swing only when kaiguan allows that side and the previous sound has ended, then flips
 * kaiguan so the other side is next. start holds the animation at speed 0 until the first accepted
 * swing; a refused call changes nothing.
 */
#include "lessonkit/scene/o_move.h"

namespace pinyin {

void o_move::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
  stopSpeed();
  kaiguan = true;
}

void o_move::right() {
  auto* s = Audio.get();
  if (!kaiguan || (s && s->isPlaying())) return;
  if (s) s->play();
  if (auto* a = anim.get()) {
    a->setBool("right", false);
    a->setBool("left", true);
  }
  // Flipped only after the checks, so a refused call does not use up the turn.
  kaiguan = false;
  playSpeed();
}

void o_move::left() {
  auto* s = Audio.get();
  if (kaiguan || (s && s->isPlaying())) return;
  if (s) s->play();
  if (auto* a = anim.get()) {
    a->setBool("left", false);
    a->setBool("right", true);
  }
  kaiguan = true;
  playSpeed();
}

void o_move::stopSpeed() {
  if (auto* a = anim.get()) a->setSpeed(0);
}

void o_move::playSpeed() {
  if (auto* a = anim.get()) a->setSpeed(1);
}

void o_move::close() {
  if (auto* s = Audio.get()) s->stop();
}

}  // namespace pinyin
