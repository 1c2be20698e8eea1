#pragma once
// Plays a video clip's timing on the media clock (no pixels): prepare, play, pause, stop, time
// and frame, with prepared, started and end-reached events.
//
// prepare() completes on a later frame and fires prepareCompleted; play() prepares first when
// needed and starts once prepared (the clock runs from the frame after). At the end the player
// fires loopPointReached and wraps when looping, otherwise stops with the playhead at the end;
// play() then starts over. stop() rewinds and unprepares. Hiding the object stops it; showing it
// plays again when playOnAwake is set. Events pass the player's object as their value.
#include <memory>

#include "engine/anim/MediaClock.h"
#include "engine/ui/EventCalls.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoPlayer : public ClockedComponent {
 public:
  // Authored data (scene-file fields). Set the clip from code with setClip.
  std::shared_ptr<VideoClip> clip;
  bool playOnAwake = true;
  bool isLooping = false;
  std::shared_ptr<RenderTarget> targetTexture;
  EventCalls prepareCompleted;
  EventCalls started;
  EventCalls loopPointReached;

  // Stops and unprepares, then takes the clip.
  void setClip(std::shared_ptr<VideoClip> c);
  void prepare();
  void play();
  void pause();
  void stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  void setTime(double t);
  // The frame shown: time x frameRate, within the clip; -1 until prepared.
  long long frame() const;
  long long frameCount() const { return clip ? clip->frameCount() : 0; }
  double length() const { return clip ? clip->length : 0; }
  double frameRate() const { return clip ? clip->frameRate : 0; }

  void onEnable() override;
  void onDisable() override;
  void advanceClock(double dt) override;

 private:
  void begin();
  void fire(const EventCalls& calls);

  bool preparing_ = false;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool ended_ = false;
  unsigned long long prepareFrame_ = 0;
  double time_ = 0;
  unsigned generation_ = 0;
};

}  // namespace engine
