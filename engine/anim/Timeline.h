#pragma once
// A director: plays a duration on the media clock and fires signals (persistent calls) as the
// playhead crosses their times.
//
// play() resumes after pause and starts from the current time when stopped; stop() rewinds to
// 0, stops and fires "stopped". At the end: hold keeps playing at the duration, loop wraps,
// none stops, rewinds and fires "stopped". A signal fires once per crossing, in time order; one
// sitting exactly where playback starts or seeks to fires too. When a signal pauses the
// timeline, the playhead stays at that signal, so later signals of the same frame fire on
// resume. Hiding the object stops it silently (rewound, no "stopped"); showing it plays again
// when playOnAwake is set.
//
// Tracks (see TimelineTrack.h) are sampled at the playhead when play() is called, after every
// step while playing, and at once by setTime() (also when stopped or paused). Activation targets
// are shown inside their span and hidden outside it; animation targets show their clip's frame
// inside the span, and its first or last frame once the playhead is before or past it (for one
// object, a playing track wins over one that finished, which wins over one not yet begun); audio
// sources play their clip while the playhead is in its span, from the matching point after a
// seek, pause and resume with the timeline, and stop when it stops, ends or is hidden. Stopping
// leaves shown objects and poses as they are. Steady sampling allocates nothing.
#include <string>
#include <vector>

#include "engine/anim/ClipBinding.h"
#include "engine/anim/MediaClock.h"
#include "engine/anim/TimelineTrack.h"
#include "engine/ui/EventCalls.h"

namespace engine {

struct TimelineSignal {
  double time = 0;
  EventCalls calls;
};

enum class WrapMode { Hold, Loop, None };
enum class TimelineState { Stopped, Playing, Paused };

class Timeline : public ClockedComponent {
 public:
  // Authored data (scene-file fields).
  double duration = 0;
  WrapMode wrapMode = WrapMode::Hold;
  bool playOnAwake = true;
  std::vector<TimelineSignal> signals;
  std::vector<TimelineTrack> tracks;
  EventCalls stopped;

  void play();
  void pause();
  void stop();
  double time() const { return time_; }
  // Moves the playhead (clamped to 0..duration) without firing the signals passed over.
  void setTime(double t);
  TimelineState state() const { return state_; }
  bool isPlaying() const { return state_ == TimelineState::Playing; }

  void onEnable() override;
  void onDisable() override;
  void advanceClock(double dt) override;

 private:
  // False when a signal paused, stopped, seeked or hid the timeline.
  bool fireSignals(double p0, double p1, bool inclusive, double period);
  void finish();
  void afterStep();
  void sampleTracks(double t, bool seek);
  void sampleAudio(const TimelineTrack& track, bool& started, double t, bool seek);
  // Pauses, resumes or stops the audio sources the tracks started.
  void pauseAudio(bool paused);
  void stopAudio();

  struct TrackRun {
    ClipBinding binding;
    int side = 2;  // -1 before the span, 0 inside, 1 past it, 2 not sampled yet
    bool audioStarted = false;
  };
  std::vector<TrackRun> runs_;
  std::vector<size_t> beforeOrder_;  // latest start first, so the earliest writes last
  std::vector<size_t> afterOrder_;   // earliest end first, so the latest writes last
  bool sampling_ = false;
  TimelineState state_ = TimelineState::Stopped;
  double time_ = 0;
  bool inclusive_ = false;
  unsigned generation_ = 0;
};

// {"time": 1.5, "calls": [<persistent call>...]} or one call inline:
// {"time": 1.5, "target": {"ref": "Step"}, "method": "onCue", "arg": ...}.
template <>
struct FieldCodec<TimelineSignal> {
  static void load(TimelineSignal& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(TimelineSignal& d, const TimelineSignal& s, CloneContext& ctx);
};
// "hold" | "loop" | "none", or 0 | 1 | 2.
template <>
struct FieldCodec<WrapMode> {
  static void load(WrapMode& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(WrapMode& d, const WrapMode& s, CloneContext&) { d = s; }
};

}  // namespace engine
