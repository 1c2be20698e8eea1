/*
 * Uses the animator's speed as the only state: 0 means standing still, and sound reads it back
 * before playing. Without an animator the letter counts as still and may speak.
 */
#include "lessonkit/scene/pinyin_tiao.h"

#include "engine/audio/AudioSource.h"

namespace pinyin::map3 {

void pinyin_tiao::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  loop();
}

void pinyin_tiao::tiao() {
  if (auto* a = anim.get()) a->setSpeed(1);
}

void pinyin_tiao::loop() {
  if (auto* a = anim.get()) a->setSpeed(0);
}

void pinyin_tiao::close() { object().setActive(false); }

void pinyin_tiao::sound(engine::SceneObject* audio) {
  auto* a = anim.get();
  if (!audio || (a && a->speed != 0)) return;
  if (auto* s = audio->getComponent<engine::AudioSource>()) s->play();
}

}  // namespace pinyin::map3
