#pragma once
// The level of the speech band (100 to 4,000 Hz) of one short frame, in decibels of full scale:
// the Hann-windowed frame's power in each FFT bin (FFmpeg's real FFT) summed over the band.
#include <span>
#include <vector>

#include "host/voice/RealFft.h"

namespace host {

inline constexpr double kBandLowHz = 100, kBandHighHz = 4000;

class BandLevel {
 public:
  // Frames of frameSamples at the sample rate.
  BandLevel(int rate, int frameSamples);

  // 10·log10 of the band's mean square, full scale 1 (a full-scale sine in the band reads -3);
  // -200 for a silent frame. frame holds frameSamples samples.
  double decibels(std::span<const float> frame);

 private:
  RealFft fft_;  // a power of two at least the frame's length
  std::vector<float> window_, in_;
  std::vector<float> out_;  // size_/2+1 complex values, interleaved
  double windowPower_ = 0;
  int firstBin_ = 0, lastBin_ = 0;
};

}  // namespace host
