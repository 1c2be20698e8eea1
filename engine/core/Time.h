#pragma once
// Game time, frame delta, fixed step, frame count and the local clock.
#include <chrono>
#include <functional>

namespace engine {

class Time {
 public:
  using LocalClock = std::function<std::chrono::system_clock::time_point()>;

  double time() const { return time_; }  // scaled game seconds since start
  double realtime() const { return realtime_; }
  float deltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float fixedDeltaTime() const { return fixedDelta_; }
  void setFixedDeltaTime(float s) { fixedDelta_ = s; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  unsigned long long frameCount() const { return frames_; }
  unsigned long long fixedStepCount() const { return fixedSteps_; }

  // Local date and time; tests and --clock inject a fixed or stepping clock.
  std::chrono::system_clock::time_point now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }
  void setLocalClock(LocalClock clock) { clock_ = std::move(clock); }

 private:
  friend class World;
  double time_ = 0, realtime_ = 0, fixedTime_ = 0;
  float delta_ = 0, unscaledDelta_ = 0, fixedDelta_ = 0.02f, timeScale_ = 1;
  unsigned long long frames_ = 0, fixedSteps_ = 0;
  LocalClock clock_;
};

}  // namespace engine
