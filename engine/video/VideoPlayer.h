#pragma once
// Plays a video clip on the media clock: prepare, play, pause, stop, time and frame, with
// prepared, started and end-reached events.
//
// A clip with a file is decoded on a worker thread into a small queue of frames; each frame of
// the clock the player shows the frame for its time in its render target (targetTexture, or
// one of its own at the video's size) and on screen through the Image of its object (added
// when missing), and plays the video's audio through the audio output in step. Everything the
// player reports happens on the main thread. A file that cannot be decoded logs one line and
// plays as a clip of length 0. Timing-only clips show no pixels.
//
// prepare() completes on a later frame and fires prepareCompleted; play() prepares first when
// needed and starts once prepared (the clock runs from the frame after). At the end the player
// fires loopPointReached and wraps when looping, otherwise stops with the playhead at the end;
// play() then starts over. stop() rewinds and unprepares. Hiding the object stops it; showing it
// plays again when playOnAwake is set. Events pass the player's object as their value.
#include <cstddef>
#include <memory>

#include "engine/anim/MediaClock.h"
#include "engine/ui/EventCalls.h"
#include "engine/video/VideoClip.h"

namespace engine {

class AudioClip;
class Image;
class RenderTexture;
class Sprite;
class VideoDecoder;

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

  VideoPlayer();
  ~VideoPlayer() override;

  // Real seconds the main thread may wait for the worker to decode the frame the playhead
  // needs (and to finish preparing). The default is no limit (infinity): stepped runs keep it
  // and always show the exact frame, and a prepare completes on the same frame under any load;
  // a window played by a person sets 0 and never blocks: a frame not decoded in time is shown
  // late, and a prepare completes on the first frame after the decoder is ready.
  static void setFrameWait(double seconds);
  static double frameWait();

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
  long long frameCount() const { return clip && !failed_ ? clip->frameCount() : 0; }
  double length() const { return clip && !failed_ ? clip->length : 0; }
  double frameRate() const { return clip && !failed_ ? clip->frameRate : 0; }

  // The pixels shown (the render target's texture); null before a decoded frame is shown.
  std::shared_ptr<RenderTexture> frameTexture() const;
  // Start time of the decoded frame shown, or -1.
  double shownFrameTime() const { return shownTime_; }
  // Decoded frames never shown, and frames shown more than one frame after their time.
  size_t droppedFrames() const;
  size_t lateFrames() const { return late_; }
  double decodeCpuSeconds() const;
  // The audio output's voice for the video's sound, or -1.
  int audioVoice() const { return voice_; }

  void onEnable() override;
  void onDisable() override;
  void advanceClock(double dt) override;
  // The time scale is 0: the video's sound waits with its frames (the player's state unchanged).
  void holdOutput(bool held) override;

 private:
  void begin();
  void fire(const EventCalls& calls);
  void finishPrepare();
  void showFrame();
  Image* screen();
  void startAudio();
  void stopAudio();
  void unprepare();

  std::unique_ptr<VideoDecoder> decoder_;
  bool failed_ = false;
  std::shared_ptr<RenderTarget> ownTarget_;
  std::shared_ptr<RenderTexture> shownTexture_;
  std::shared_ptr<Sprite> sprite_;
  Ref<Image> screen_;
  Ref<Image> ownImage_;             // the image the player added, kept switched off while unprepared
  std::shared_ptr<Sprite> poster_;  // the screen image's own sprite, put back when unprepared
  std::shared_ptr<AudioClip> audio_;
  int voice_ = -1;
  double shownTime_ = -1;
  size_t late_ = 0;
  size_t droppedBefore_ = 0;  // by decoders already closed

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
