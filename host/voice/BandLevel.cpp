/*
 * Measures the strength of the speech band in one short frame, in decibels. The constructor fixes
 * the window, its power and the bin range; decibels() then reuses in_ and out_ as scratch, so
 * calls on one object must not overlap.
 */
#include "host/voice/BandLevel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

BandLevel::BandLevel(int rate, int frameSamples)
    : fft_(fftSize(frameSamples)), window_(static_cast<size_t>(std::max(1, frameSamples))) {
  const int size = fft_.size();
  in_.assign(static_cast<size_t>(size), 0.0f);
  out_.assign(static_cast<size_t>(size) + 2, 0.0f);
  const size_t n = window_.size();
  for (size_t i = 0; i < n; ++i) {
    window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / n));
    windowPower_ += double(window_[i]) * window_[i];
  }
  const double binHz = double(rate) / size;
  // At 16,000 Hz with 320 samples the FFT length is 512 and a bin is 31.25 Hz wide, so the band
  // runs from bin 4 to bin 128.
  firstBin_ = std::max(1, static_cast<int>(std::ceil(kBandLowHz / binHz)));
  lastBin_ = std::min(size / 2, static_cast<int>(std::floor(kBandHighHz / binHz)));
}

double BandLevel::decibels(std::span<const float> frame) {
  const size_t n = std::min(frame.size(), window_.size());
  const int size = fft_.size();
  std::fill(in_.begin(), in_.end(), 0.0f);
  for (size_t i = 0; i < n; ++i) in_[i] = frame[i] * window_[i];
  fft_.forward(in_.data(), out_.data());
  // Parseval: the band's bins, counted twice for their mirror, over the window's power.
  double power = 0;
  for (int k = firstBin_; k <= lastBin_; ++k) {
    const double re = out_[2 * static_cast<size_t>(k)], im = out_[2 * static_cast<size_t>(k) + 1];
    // Bin size / 2 is its own mirror, so it counts once.
    power += (k == size / 2 ? 1.0 : 2.0) * (re * re + im * im);
  }
  const double meanSquare = power / (double(size) * windowPower_);
  return meanSquare > 1e-20 ? 10 * std::log10(meanSquare) : -200.0;
}

}  // namespace host
