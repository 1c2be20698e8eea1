#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}

void Timeline::onEnable() {
  joinClock();
  if (playOnAwake) play();
}

void Timeline::onDisable() {
  state_ = TimelineState::Stopped;
  time_ = 0;
  ++generation_;
}

void Timeline::play() {
  if (state_ == TimelineState::Playing) return;
  if (state_ == TimelineState::Stopped) inclusive_ = true;
  state_ = TimelineState::Playing;
}

void Timeline::pause() {
  if (state_ == TimelineState::Playing) state_ = TimelineState::Paused;
}

void Timeline::stop() {
  time_ = 0;
  if (state_ == TimelineState::Stopped) return;
  state_ = TimelineState::Stopped;
  ++generation_;
  stopped.invoke(world());
}

void Timeline::setTime(double t) {
  time_ = std::clamp(t, 0.0, std::max(0.0, duration));
  inclusive_ = true;
  ++generation_;
}

bool Timeline::fireSignals(double p0, double p1, bool inclusive, double period) {
  if (signals.empty()) return true;
  auto byTime = [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; };
  if (!std::is_sorted(signals.begin(), signals.end(), byTime)) std::stable_sort(signals.begin(), signals.end(), byTime);
  const unsigned gen = generation_;
  bool ok = true;
  forEachCrossing(
      p0, p1, inclusive, period, signals.size(),
      [&](size_t i) { return i < signals.size() ? signals[i].time : kNever; },
      [&](size_t i, double u) {
        if (i >= signals.size()) return ok = false;
        time_ = period > 0 ? u - std::floor(u / period) * period : u;
        EventCalls calls = signals[i].calls;  // a call may change the list
        calls.invoke(world());
        ok = gen == generation_ && state_ == TimelineState::Playing && isActiveAndEnabled();
        return ok;
      });
  return ok;
}

void Timeline::finish() {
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
  inclusive_ = false;
  if (wrapMode == WrapMode::Loop && end > 0) {
    const double p1 = p0 + dt;
    if (!fireSignals(p0, p1, inclusive, end)) return;
    time_ = std::fmod(p1, end);
    return;
  }
  const double p1 = std::min(p0 + dt, end);
  time_ = p1;
  if (!fireSignals(p0, p1, inclusive, 0)) return;
  time_ = p1;
  if (p0 + dt >= end && wrapMode == WrapMode::None) finish();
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
    int v = j.get<int>();
    if (v < 0 || v > 2) throw std::runtime_error("bad wrap mode");
    f = static_cast<WrapMode>(v);
    return;
  }
  auto s = j.get<std::string>();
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
