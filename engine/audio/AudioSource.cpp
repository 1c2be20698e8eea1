/*
 * Runs a main voice and a list of overlapping one-shots, each with its own clock, which
 * advanceClock() moves and which decides when the voice is over. Real sound goes through one
 * process-wide set of hooks, and a voice with handle -1 still runs on its clock alone. Pausing and
 * holding are separate flags: unPause() and holdOutput(false) resume the real voices only when the
 * other flag is off, and only paused_ stops the clocks.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
AudioOutput& sharedOutput() {
  static AudioOutput out;
  return out;
}
}  // namespace

void AudioSource::setOutput(AudioOutput output) { sharedOutput() = std::move(output); }
const AudioOutput& AudioSource::output() { return sharedOutput(); }

void AudioSource::startVoice(Voice& v, bool looping) {
  v.playing = true;
  v.time = 0;
  v.handle = -1;
  auto& out = output();
  if (out.start && v.clip) v.handle = out.start(*v.clip, volume * v.scale, looping);
  // Reached by a one-shot added while the source is paused: it waits with the others until
  // unPause().
  if (paused_ && v.handle >= 0 && out.pause) out.pause(v.handle, true);
}

void AudioSource::stopVoice(Voice& v) {
  if (v.handle >= 0 && output().stop) output().stop(v.handle);
  v.handle = -1;
  v.playing = false;
  v.time = 0;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  stop();
  clip = std::move(c);
}

void AudioSource::setVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  auto& out = output();
  if (!out.volume) return;
  // main_ has scale 1, so volume alone is its level; a one-shot of scale 0.5 under volume 0.6 gets
  // 0.3.
  if (main_.handle >= 0) out.volume(main_.handle, volume);
  for (auto& s : oneShots_)
    if (s.handle >= 0) out.volume(s.handle, volume * s.scale);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source (" + object().name() + ")");
    return;
  }
  if (paused_) {
    unPause();
    // If only one-shots were paused, they resume and the clip still starts below from its
    // beginning.
    if (main_.playing || !clip) return;
  }
  if (!clip) return;
  stopVoice(main_);
  main_.clip = clip;
  main_.scale = 1;
  startVoice(main_, loop);
}

void AudioSource::outputPaused(bool paused) {
  auto& out = output();
  if (!out.pause) return;
  if (main_.handle >= 0) out.pause(main_.handle, paused);
  for (auto& s : oneShots_)
    if (s.handle >= 0) out.pause(s.handle, paused);
}

void AudioSource::pause() {
  // An idle source can't be paused, so a later play() starts it normally.
  if (paused_ || !isPlaying()) return;
  paused_ = true;
  outputPaused(true);
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  if (!held_) outputPaused(false);  // held: the voices sound again when the hold ends
}

void AudioSource::holdOutput(bool held) {
  if (held_ == held) return;
  held_ = held;
  if (!paused_) outputPaused(held);
}

void AudioSource::stop() {
  stopVoice(main_);
  for (auto& s : oneShots_) stopVoice(s);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::setTime(double t) {
  double len = main_.clip ? main_.clip->length : (clip ? clip->length : 0);
  // std::clamp needs ordered bounds, so a negative length counts as 0.
  main_.time = std::clamp(t, 0.0, std::max(0.0, len));
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c) return;
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source (" + object().name() + ")");
    return;
  }
  Voice v;
  v.clip = std::move(c);
  v.scale = std::clamp(volumeScale, 0.0f, 1.0f);
  startVoice(v, false);
  oneShots_.push_back(std::move(v));
}

void AudioSource::onEnable() {
  joinClock();
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::advanceClock(double dt) {
  if (paused_) return;
  // A voice that ends by itself is forgotten, not stopped: the mixer ends it too.
  if (main_.playing) {
    double len = main_.clip ? main_.clip->length : 0;
    main_.time += dt;
    if (main_.time >= len) {
      if (loop && len > 0) {
        // Keeps the overshoot so the loop stays in step: length 2, time 1.9 and dt 0.5 give 2.4,
        // which wraps to 0.4.
        main_.time = std::fmod(main_.time, len);
      } else {
        main_.playing = false;
        main_.time = 0;
        main_.handle = -1;
      }
    }
  }
  for (auto& s : oneShots_) {
    s.time += dt;
    if (s.time >= (s.clip ? s.clip->length : 0)) s.playing = false;
  }
  // Erased after the loop, since removing voices during it would invalidate its iterators.
  std::erase_if(oneShots_, [](const Voice& v) { return !v.playing; });
}

}  // namespace engine
