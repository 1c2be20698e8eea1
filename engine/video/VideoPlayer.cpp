#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

void VideoPlayer::onEnable() {
  joinClock();
  if (playOnAwake && clip) play();
}

void VideoPlayer::onDisable() { stop(); }

void VideoPlayer::setClip(std::shared_ptr<VideoClip> c) {
  stop();
  clip = std::move(c);
}

void VideoPlayer::fire(const EventCalls& calls) {
  EventCalls copy = calls;  // a listener may change the list
  copy.invoke(world(), Value(Ref<SceneObject>(&object())));
}

void VideoPlayer::prepare() {
  if (!clip) {
    Log::warning("VideoPlayer.prepare: no clip (" + object().name() + ")");
    return;
  }
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareFrame_ = world().time().frameCount();
}

void VideoPlayer::play() {
  if (!clip) return;
  if (!prepared_) {
    playWhenPrepared_ = true;
    prepare();
    return;
  }
  if (playing_) return;
  const bool fresh = !paused_;
  if (ended_) time_ = 0;
  ended_ = false;
  paused_ = false;
  playing_ = true;
  if (targetTexture && !targetTexture->isCreated()) targetTexture->create();
  if (fresh) fire(started);
}

void VideoPlayer::begin() {
  playWhenPrepared_ = false;
  play();
}

void VideoPlayer::pause() {
  if (playing_) {
    playing_ = false;
    paused_ = true;
  } else if (!prepared_ && playWhenPrepared_) {
    playWhenPrepared_ = false;
  }
}

void VideoPlayer::stop() {
  playing_ = paused_ = ended_ = false;
  preparing_ = prepared_ = playWhenPrepared_ = false;
  time_ = 0;
  ++generation_;
}

void VideoPlayer::setTime(double t) {
  time_ = std::clamp(t, 0.0, length());
  ended_ = false;
}

long long VideoPlayer::frame() const {
  if (!prepared_ || !clip) return -1;
  long long n = clip->frameCount();
  if (n <= 0) return 0;
  auto f = static_cast<long long>(std::floor(time_ * clip->frameRate + 1e-9));
  return std::clamp(f, 0LL, n - 1);
}

void VideoPlayer::advanceClock(double dt) {
  if (preparing_) {
    if (world().time().frameCount() <= prepareFrame_) return;
    preparing_ = false;
    prepared_ = true;
    const unsigned gen = generation_;
    fire(prepareCompleted);
    if (gen != generation_ || !isActiveAndEnabled()) return;
    if (playWhenPrepared_) begin();
    return;
  }
  if (!playing_ || !clip) return;
  if (targetTexture && !targetTexture->isCreated()) targetTexture->create();
  const double len = clip->length;
  time_ += dt;
  if (time_ < len) return;
  if (isLooping && len > 0) {
    time_ = std::fmod(time_, len);
  } else {
    time_ = len;
    playing_ = false;
    ended_ = true;
  }
  fire(loopPointReached);
}

}  // namespace engine
