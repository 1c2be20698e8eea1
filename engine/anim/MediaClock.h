#pragma once
// The frame system that advances animators, timelines, audio and video in step 7 of the frame,
// by the frame's game delta. Created on first use. A time scale of 0 holds the members' real
// output (ClockedComponent::holdOutput) until the scale is above 0 again.
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// A component driven by the media clock while it is enabled and active in the hierarchy.
class ClockedComponent : public Component {
 public:
  // Game seconds of this frame (already scaled by the time scale).
  virtual void advanceClock(double dt) = 0;
  // While the time scale is 0 the game's time stands still, and so does real output: a member
  // with sound of its own (audio, video) pauses what sounds now (held) and resumes it after.
  // The members' own state (playing, paused, time) does not change.
  virtual void holdOutput(bool /*held*/) {}

 protected:
  // Call from onEnable; the clock drops members that are not live.
  void joinClock();

 private:
  friend class MediaClock;
  bool inClock_ = false;
};

class MediaClock : public FrameSystem {
 public:
  static MediaClock& of(World& world);
  void add(ClockedComponent& c);
  void advance(World& world) override;
  size_t memberCount() const { return members_.size(); }
  // Real output held: the time scale was 0 at the last advance.
  bool holding() const { return held_; }

 private:
  std::vector<Ref<ClockedComponent>> members_;
  std::vector<Ref<ClockedComponent>> heldMembers_;
  bool held_ = false;
};

// Calls fire(i, u) for every time at(i) (i < n, sorted; outside [0, period] skipped when repeating) that
// a playhead moving from p0 to p1 crosses: an occurrence u fires when p0 < u <= p1, or u == p0
// when inclusive. With period > 0 a time recurs at k * period + at(i). Occurrences come in order;
// fire returns false to stop.
template <typename At, typename Fire>
void forEachCrossing(double p0, double p1, bool inclusive, double period, size_t n, At at, Fire fire) {
  if (n == 0 || p1 < p0) return;
  auto inWindow = [&](double u) { return (u > p0 || (inclusive && u == p0)) && u <= p1; };
  if (period <= 0) {
    for (size_t i = 0; i < n; ++i)
      if (inWindow(at(i)) && !fire(i, at(i))) return;
    return;
  }
  constexpr double kMaxLoops = 1000;  // bounds the work of a huge step over a tiny period
  if ((p1 - p0) / period > kMaxLoops) p0 = p1 - kMaxLoops * period, inclusive = false;
  long long k0 = static_cast<long long>(std::floor(p0 / period)) - 1;
  long long k1 = static_cast<long long>(std::floor(p1 / period));
  for (long long k = k0 < 0 ? 0 : k0; k <= k1; ++k)
    for (size_t i = 0; i < n; ++i) {
      const double t = at(i);
      if (t < 0 || t > period) continue;  // never reached within a loop
      const double u = static_cast<double>(k) * period + t;
      if (inWindow(u) && !fire(i, u)) return;
    }
}

}  // namespace engine
