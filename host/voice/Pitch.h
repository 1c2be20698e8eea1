#pragma once
// YIN pitch estimation over 40 ms windows, f0 searched between 60 and 500 Hz, at any sample rate.
// The difference function comes from a cross-correlation by FFT (RealFft.h).
#include <span>
#include <vector>

#include "host/voice/RealFft.h"

namespace host {

inline constexpr double kPitchWindowSeconds = 0.04;
inline constexpr double kPitchMinHz = 60, kPitchMaxHz = 500;

struct PitchFrame {
  double time = 0;          // seconds, the window's centre
  double f0 = 0;            // Hz, the best period found; 0 in silence
  double aperiodicity = 1;  // YIN's normalised difference at that period: 0 is a pure period
  double rms = 0;           // of the window, full scale 1
};

// Samples in a window at the rate (40 ms).
int pitchWindow(int rate);

class Yin {
 public:
  explicit Yin(int rate);
  int window() const { return frame_; }
  // One window of window() samples, full scale 1. Time is left 0.
  PitchFrame analyse(std::span<const float> window);

 private:
  int rate_, frame_, lagMin_, lagMax_, compared_;
  RealFft fft_;
  std::vector<float> a_, b_, transformA_, transformB_, correlation_;
  std::vector<double> energy_, nd_;
};

// Windows every hop seconds (10 ms by default) from the clip's start.
std::vector<PitchFrame> trackPitch(std::span<const float> samples, int rate, double hopSeconds = 0.01);

}  // namespace host
