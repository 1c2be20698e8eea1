/*
 * Drives the card through playback speed: 0 holds the current frame and 1 runs on from it, while
 * close leaves the sound alone.
 */
#include "lessonkit/scene/fanka.h"

namespace pinyin {

void fanka::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
}

void fanka::open() {
  if (auto* a = anim.get()) a->setSpeed(1);
  if (auto* s = Audio.get()) s->play();
}

void fanka::close() {
  if (auto* a = anim.get()) a->setSpeed(0);
}

}  // namespace pinyin
