/*
 * Moves a playhead with the media clock, fires the signals it crosses, then samples the tracks
 * where it ends up. advanceClock() works out the old and new time, fireSignals() runs the calls
 * between them, and afterStep() samples last, so the tracks show what those calls decided. A call
 * may pause, stop, seek or hide the timeline in the middle of a step; generation_ rises on a stop,
 * seek, hide or finish, which is how fireSignals() learns that the playhead has been moved by
 * someone else.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Stands in for the time of a signal whose index is past the list's end, after a call has
// shortened it: infinity lies in no window, so nothing fires.
constexpr double kNever = std::numeric_limits<double>::infinity();
}

void Timeline::onEnable() {
  joinClock();
  if (playOnAwake) play();
}

void Timeline::onDisable() {
  stopAudio();
  state_ = TimelineState::Stopped;
  time_ = 0;
  ++generation_;
}

void Timeline::play() {
  if (state_ == TimelineState::Playing) return;
  // A start from rest lets a signal exactly at the starting time fire in the next step; a resume
  // does not, or the signal that paused the timeline would fire again.
  if (state_ == TimelineState::Stopped) inclusive_ = true;
  const bool resuming = state_ == TimelineState::Paused;
  state_ = TimelineState::Playing;
  if (resuming) pauseAudio(false);
  if (isActiveAndEnabled()) sampleTracks(time_, false);
}

void Timeline::pause() {
  if (state_ != TimelineState::Playing) return;
  state_ = TimelineState::Paused;
  pauseAudio(true);
}

void Timeline::stop() {
  // Rewinds even when already stopped, since setTime() can move a stopped playhead.
  time_ = 0;
  if (state_ == TimelineState::Stopped) return;
  stopAudio();
  state_ = TimelineState::Stopped;
  ++generation_;
  stopped.invoke(world());
}

void Timeline::setTime(double t) {
  time_ = std::clamp(t, 0.0, std::max(0.0, duration));
  inclusive_ = true;
  ++generation_;
  if (isActiveAndEnabled()) sampleTracks(time_, true);
}

void Timeline::pauseAudio(bool paused) {
  // runs_ is empty until the first sampling, so both sizes bound the loop. Sources these tracks
  // did not start are left alone.
  for (size_t i = 0; i < tracks.size() && i < runs_.size(); ++i) {
    if (!runs_[i].audioStarted) continue;
    SceneObject* o = tracks[i].target.get();
    auto* src = o ? o->getComponent<AudioSource>() : nullptr;
    if (!src) continue;
    if (paused)
      src->pause();
    else
      src->unPause();
  }
}

void Timeline::stopAudio() {
  for (size_t i = 0; i < tracks.size() && i < runs_.size(); ++i) {
    if (!runs_[i].audioStarted) continue;
    runs_[i].audioStarted = false;
    SceneObject* o = tracks[i].target.get();
    auto* src = o ? o->getComponent<AudioSource>() : nullptr;
    // The source may have been given another clip since; that one keeps playing.
    if (src && src->clip == tracks[i].audio) src->stop();
  }
}

void Timeline::sampleAudio(const TimelineTrack& track, bool& started, double t, bool seek) {
  SceneObject* o = track.target.get();
  auto* src = o ? o->getComponent<AudioSource>() : nullptr;
  if (!src || !track.audio) return;
  // The end is exclusive here, while activation and animation count it as inside. A 2 s clip
  // starting at 0.5 plays for t from 0.5 up to, but not at, 2.5.
  const bool inside = t >= track.start && t < track.spanEnd(duration);
  const bool ours = src->clip == track.audio;
  if (!inside) {
    if (started && ours) src->stop();
    started = false;
    return;
  }
  if (state_ != TimelineState::Playing || !src->isActiveAndEnabled()) return;
  // Once started, the source runs on its own clock. A clip shorter than its span is therefore not
  // started again when it ends, unless a seek lands inside the span.
  if (started && ours && !seek) return;
  if (!ours) src->setClip(track.audio);
  if (!started || !ours || !src->isPlaying()) src->play();
  // Must follow play(), which starts the voice at 0. With start 0.5, a seek to 1.5 puts the source
  // at 1.
  src->setTime(t - track.start);
  started = true;
}

void Timeline::sampleTracks(double t, bool seek) {
  // Binding, posing or showing a target can run callbacks that call play() or setTime(); such a
  // nested call returns here instead of walking the tracks a second time.
  if (sampling_ || tracks.empty()) return;
  sampling_ = true;
  if (runs_.size() != tracks.size()) {
    runs_.resize(tracks.size());
    beforeOrder_.resize(tracks.size());
    std::iota(beforeOrder_.begin(), beforeOrder_.end(), size_t{0});
    afterOrder_ = beforeOrder_;
    // With clips starting at 1 and 3 on one object, t = 0 writes the one from 3 first and the one
    // from 1 over it.
    std::stable_sort(beforeOrder_.begin(), beforeOrder_.end(),
                     [&](size_t a, size_t b) { return tracks[a].start > tracks[b].start; });
    // With clips ending at 2 and 5, t = 6 leaves the last frame of the one ending at 5.
    std::stable_sort(afterOrder_.begin(), afterOrder_.end(),
                     [&](size_t a, size_t b) { return tracks[a].spanEnd(duration) < tracks[b].spanEnd(duration); });
  }
  // Animation poses before their spans first, then past them, then inside them; then the rest.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t k = 0; k < tracks.size() && k < runs_.size(); ++k) {
      const size_t i = pass == 0 ? beforeOrder_[k] : pass == 1 ? afterOrder_[k] : k;
      const TimelineTrack& tr = tracks[i];
      TrackRun& run = runs_[i];
      const double end = tr.spanEnd(duration);
      const int side = t < tr.start ? -1 : (t > end ? 1 : 0);
      SceneObject* o = tr.target.get();
      if (tr.kind == TrackKind::Animation) {
        // side picks the single pass in which an animation track is handled, so a playing clip
        // overwrites the poses held by the others.
        if (pass != (side < 0 ? 0 : side > 0 ? 1 : 2)) continue;
        // A held pose is written once, on leaving the span, and again on a seek. For a span of 1
        // to 3, the step from 2.9 to 3.2 writes the last frame and the step to 3.3 writes nothing.
        // The initial side of 2 matches no real side, so the first sample writes.
        if (!o || !tr.clip || (side != 0 && !seek && run.side == side)) {
          run.side = side;
          continue;
        }
        if (!run.binding.boundTo(tr.clip.get(), o)) run.binding.bind(tr.clip, *o);
        run.side = side;
        double local = std::clamp(t, tr.start, end) - tr.start;
        const double len = tr.clip->length;
        // With a 2 s clip, local 5 becomes 1. An exact multiple such as 4 would become 0 and is
        // set to 2, so a span that ends there holds the last frame instead of jumping to the
        // first.
        if (tr.loop && len > 0 && local > len) {
          local -= std::floor(local / len) * len;
          if (local == 0) local = len;
        }
        run.binding.apply(local);
        continue;
      }
      if (pass != 2) continue;
      if (tr.kind == TrackKind::Activation) {
        const bool on = side == 0;
        // Acts on edges and seeks only, so an object toggled by other code within the span stays
        // as that code left it.
        if (o && (seek || run.side != side) && o->activeSelf() != on) o->setActive(on);
        run.side = side;
      } else {
        sampleAudio(tr, run.audioStarted, t, seek);
      }
    }
  }
  sampling_ = false;
}

void Timeline::afterStep() {
  if (state_ != TimelineState::Stopped && isActiveAndEnabled()) sampleTracks(time_, false);
}

bool Timeline::fireSignals(double p0, double p1, bool inclusive, double period) {
  if (signals.empty()) return true;
  auto byTime = [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; };
  // forEachCrossing() needs sorted times. The stable sort keeps the listed order of signals that
  // share a time, and the check avoids sorting on each step.
  if (!std::is_sorted(signals.begin(), signals.end(), byTime)) std::stable_sort(signals.begin(), signals.end(), byTime);
  const unsigned gen = generation_;
  bool ok = true;
  forEachCrossing(
      p0, p1, inclusive, period, signals.size(),
      [&](size_t i) { return i < signals.size() ? signals[i].time : kNever; },
      [&](size_t i, double u) {
        if (i >= signals.size()) return ok = false;
        // Calls see the signal's own time, and a pause leaves the playhead there. With period 4, u
        // = 4.25 gives 0.25.
        time_ = period > 0 ? u - std::floor(u / period) * period : u;
        EventCalls calls = signals[i].calls;  // a call may change the list
        calls.invoke(world());
        ok = gen == generation_ && state_ == TimelineState::Playing && isActiveAndEnabled();
        return ok;
      });
  return ok;
}

// The state is reset before the event goes out, so a handler may call play() and start from 0
// without being overwritten.
void Timeline::finish() {
  stopAudio();
  state_ = TimelineState::Stopped;
  time_ = 0;
  ++generation_;
  stopped.invoke(world());
}

void Timeline::advanceClock(double dt) {
  if (state_ != TimelineState::Playing) return;
  const double p0 = time_;
  const double end = std::max(0.0, duration);
  const bool inclusive = inclusive_;
  // Cleared before signals fire, so that a seek made by a signal can set it again for the next
  // step.
  inclusive_ = false;
  if (wrapMode == WrapMode::Loop && end > 0) {
    const double p1 = p0 + dt;
    // p1 is left unwrapped for the signals: with duration 4, going from 3.5 by 1 gives 4.5, which
    // crosses a signal at 0.25 as 4.25, and then wraps to 0.5.
    if (fireSignals(p0, p1, inclusive, end)) time_ = std::fmod(p1, end);
    afterStep();
    return;
  }
  const double p1 = std::min(p0 + dt, end);
  time_ = p1;
  if (!fireSignals(p0, p1, inclusive, 0)) {
    // time_ is kept as the call left it: the signal's time after a pause, 0 after a stop, the new
    // time after a seek.
    afterStep();
    return;
  }
  // Fired signals left time_ at their own times, so the step's end is put back.
  time_ = p1;
  afterStep();
  if (p0 + dt >= end && wrapMode == WrapMode::None && state_ == TimelineState::Playing) finish();
}

void FieldCodec<TimelineSignal>::load(TimelineSignal& f, const nlohmann::json& j, LoadContext& ctx) {
  f.time = j.value("time", 0.0);
  if (auto it = j.find("calls"); it != j.end())
    FieldCodec<EventCalls>::load(f.calls, *it, ctx);
  else
    FieldCodec<EventCalls>::load(f.calls, nlohmann::json::array({j}), ctx);
}

void FieldCodec<TimelineSignal>::copy(TimelineSignal& d, const TimelineSignal& s, CloneContext& ctx) {
  d.time = s.time;
  FieldCodec<EventCalls>::copy(d.calls, s.calls, ctx);
}

void FieldCodec<WrapMode>::load(WrapMode& f, const nlohmann::json& j, LoadContext&) {
  if (j.is_number_integer()) {
    // Numbers follow the enum's order, so 1 is Loop and 3 throws.
    int v = j.get<int>();
    if (v < 0 || v > 2) throw std::runtime_error("bad wrap mode");
    f = static_cast<WrapMode>(v);
    return;
  }
  auto s = j.get<std::string>();
  // The cast matters because tolower() is undefined for negative char values.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "hold")
    f = WrapMode::Hold;
  else if (s == "loop")
    f = WrapMode::Loop;
  else if (s == "none")
    f = WrapMode::None;
  else
    throw std::runtime_error("bad wrap mode " + s);
}

}  // namespace engine
