/*
 * Measures how long the scene has been silent without a press, and repeats the instruction when
 * that reaches the limit. update() drives it: it advances the pulse, restarts the count on a
 * press, samples the voices at intervals and calls sayAgain(). Enabling starts the counts afresh,
 * and disabling gives a pulsed object its scale back.
 */
#include "lessonkit/idlePrompt.h"

#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace pinyin {

namespace {
constexpr double kCheckEvery = 0.25;  // the scene's voices are looked at this often

// Searches the subtree depth first. An inactive object ends the search below it, and looping
// sources do not count as voices.
bool sounds(engine::SceneObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (auto* a : o.getComponents<engine::AudioSource>())
    if (a->enabled() && a->isPlaying() && !a->loop) return true;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (auto* c = o.child(i); c && sounds(*c)) return true;
  return false;
}
}  // namespace

void idlePrompt::onEnable() {
  idle_ = 0;
  sinceCheck_ = kCheckEvery;  // look at once
  quiet_ = false;
  said_ = 0;
}

void idlePrompt::onDisable() { endPulse(); }

bool idlePrompt::sceneQuiet() const {
  engine::Scene* s = object().scene();
  if (!s) return !sounds(object());
  for (auto& r : s->roots())
    if (r && sounds(*r)) return false;
  return true;
}

void idlePrompt::update() {
  double dt = world().time().deltaTime();
  if (pulseLeft_ > 0) {
    pulseLeft_ -= dt;
    if (auto* p = pulsing_.get(); p && pulseLeft_ > 0) {
      // The squared sine peaks at 1/6, 1/2 and 5/6 of the pulse, that is at 0.25, 0.75 and 1.25 s,
      // where the scale is 1.18 times the base.
      double beat = std::sin((kPulseSeconds - pulseLeft_) / kPulseSeconds * 3 * std::numbers::pi);
      float k = 1 + 0.18f * static_cast<float>(beat * beat);
      p->transform().setLocalScale(pulseScale_ * k);
    } else {
      endPulse();
    }
  }
  if (world().input().pointerPressedThisFrame()) idle_ = 0;
  sinceCheck_ += dt;
  if (sinceCheck_ >= kCheckEvery) {
    sinceCheck_ = 0;
    quiet_ = sceneQuiet();
  }
  if (!quiet_) {
    idle_ = 0;
    return;
  }
  idle_ += dt;
  if (idle_ >= idleSeconds && said_ < times) sayAgain();
}

void idlePrompt::sayAgain() {
  idle_ = 0;
  ++said_;
  // Holds the count at zero until a later sample finds the scene silent again.
  quiet_ = false;
  engine::Log::info("再说一遍：" + object().name());
  if (clip) {
    auto* a = object().getComponent<engine::AudioSource>();
    if (!a) {
      a = object().addComponent<engine::AudioSource>();
      a->playOnAwake = false;
    }
    a->setClip(clip);
    a->play();
  }
  if (auto* p = pulse.get()) {
    // A repeat during a pulse keeps the recorded scale; reading it again mid-beat would make the
    // swollen size the new base.
    if (pulsing_.get() != p) {
      endPulse();
      pulseScale_ = p->transform().localScale();
      pulsing_ = p;
    }
    pulseLeft_ = kPulseSeconds;
  }
}

void idlePrompt::endPulse() {
  if (auto* p = pulsing_.get()) p->transform().setLocalScale(pulseScale_);
  pulsing_.reset();
  pulseLeft_ = 0;
}

}  // namespace pinyin
