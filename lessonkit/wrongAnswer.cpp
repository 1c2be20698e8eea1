/*
 * Plays the sound and arms a countdown; update turns the countdown into a tilt about z, and
 * endShake restores the saved angles whether time runs out or the object is disabled.
 */
#include "lessonkit/wrongAnswer.h"

#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace pinyin {

wrongAnswer& wrongAnswer::answer(engine::SceneObject& o) {
  auto* w = o.getComponent<wrongAnswer>();
  if (!w) w = o.addComponent<wrongAnswer>();
  w->shake();
  return *w;
}

void wrongAnswer::shake() {
  engine::Log::info("再试一次：" + object().name());
  if (!clip) clip = world().resources().load<engine::AudioClip>(kDefaultClip);
  if (clip) {
    auto* a = object().getComponent<engine::AudioSource>();
    if (!a) {
      a = object().addComponent<engine::AudioSource>();
      a->playOnAwake = false;
    }
    a->playOneShot(clip);
  }
  // Saved only when no shake is running; a repeat in mid-shake would otherwise store a tilted
  // angle as the rest position.
  if (left_ <= 0) rest_ = object().transform().localEulerAngles();
  left_ = kShakeSeconds;
}

void wrongAnswer::update() {
  if (left_ <= 0) return;
  left_ -= world().time().deltaTime();
  if (left_ <= 0) return endShake();
  double t = kShakeSeconds - left_;
  // Four full swings that fade out from 10: at 1/32 second the sine is 1 and 0.9375 of the time is
  // left, giving about 9.4.
  float angle =
      static_cast<float>(10 * (left_ / kShakeSeconds) * std::sin(t / kShakeSeconds * 4 * 2 * std::numbers::pi));
  object().transform().setLocalEulerAngles({rest_.x, rest_.y, rest_.z + angle});
}

void wrongAnswer::onDisable() {
  if (left_ > 0) endShake();
}

void wrongAnswer::endShake() {
  left_ = 0;
  object().transform().setLocalEulerAngles(rest_);
}

}  // namespace pinyin
