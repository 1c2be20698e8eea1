/*
 * Estimates the pitch of a sound window by window. trackPitch() steps through the samples and
 * hands each window to one Yin, whose analyse() combines running energies with an FFT correlation
 * into a difference per lag and turns the best lag into a frequency. The buffers are members
 * reused from window to window, so calls on one Yin must not overlap.
 */
#include "host/voice/Pitch.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
constexpr double kThreshold = 0.1;  // YIN's absolute threshold
}

int pitchWindow(int rate) { return static_cast<int>(std::lround(rate * kPitchWindowSeconds)); }

// Member order matters: compared_ needs frame_ and lagMax_, and the buffers need fft_. At 16,000
// Hz the window is 640 samples, lags run from 32 to 266 and 373 samples are compared, so the extra
// lag 267 ends exactly at 640.
Yin::Yin(int rate)
    : rate_(rate),
      frame_(pitchWindow(rate)),
      lagMin_(std::max(2, static_cast<int>(rate / kPitchMaxHz))),
      lagMax_(static_cast<int>(rate / kPitchMinHz)),
      compared_(frame_ - lagMax_ - 1),
      fft_(fftSize(frame_)),
      a_(static_cast<size_t>(fft_.size())),
      b_(static_cast<size_t>(fft_.size())),
      transformA_(static_cast<size_t>(fft_.size()) + 2),
      transformB_(static_cast<size_t>(fft_.size()) + 2),
      correlation_(static_cast<size_t>(fft_.size())),
      energy_(static_cast<size_t>(frame_) + 1),
      nd_(static_cast<size_t>(lagMax_) + 2) {}

PitchFrame Yin::analyse(std::span<const float> x) {
  PitchFrame f;
  if (static_cast<int>(x.size()) < frame_ || compared_ <= lagMin_) return f;
  energy_[0] = 0;
  for (int i = 0; i < frame_; ++i) energy_[i + 1] = energy_[i] + double(x[i]) * x[i];
  f.rms = std::sqrt(energy_[frame_] / frame_);
  if (f.rms < 1e-5) return f;

  // r(lag) = sum over j < compared of x[j]·x[j+lag]: the window's head correlated with all of it.
  // No lag wraps around, since compared + lagMax stays within the window and the FFT's length.
  std::fill(a_.begin(), a_.end(), 0.0f);
  std::fill(b_.begin(), b_.end(), 0.0f);
  std::copy(x.begin(), x.begin() + compared_, a_.begin());
  std::copy(x.begin(), x.begin() + frame_, b_.begin());
  fft_.forward(a_.data(), transformA_.data());
  fft_.forward(b_.data(), transformB_.data());
  for (size_t k = 0; k < transformA_.size(); k += 2) {
    const float ar = transformA_[k], ai = transformA_[k + 1], br = transformB_[k], bi = transformB_[k + 1];
    transformA_[k] = ar * br + ai * bi;  // conj(A)·B
    transformA_[k + 1] = ar * bi - ai * br;
  }
  fft_.inverse(transformA_.data(), correlation_.data());
  const double n = fft_.size();

  // Cumulative mean normalised difference, up to one lag past the search for the interpolation.
  const double head = energy_[compared_];
  double sum = 0;
  nd_[0] = 1.0;
  for (int lag = 1; lag <= lagMax_ + 1; ++lag) {
    const double shifted = energy_[lag + compared_] - energy_[lag];
    // This is the sum of (x[j] - x[j+lag])² expanded; rounding can push it just below zero, hence
    // the max. Dividing by n undoes the inverse FFT's scale.
    const double d = std::max(0.0, head + shifted - 2 * correlation_[static_cast<size_t>(lag)] / n);
    sum += d;
    nd_[lag] = sum > 0 ? d * lag / sum : 1.0;
  }
  // The first dip under the threshold, down to its bottom; else the deepest dip.
  int best = -1;
  // Multiples of the period dip as well, so taking the deepest dip first could land an octave too
  // low.
  for (int lag = lagMin_; lag <= lagMax_ && best < 0; ++lag) {
    if (nd_[lag] >= kThreshold) continue;
    while (lag < lagMax_ && nd_[lag + 1] < nd_[lag]) ++lag;
    best = lag;
  }
  // Noise gets a frequency this way too, so a caller has to weigh f0 by its aperiodicity.
  if (best < 0) best = int(std::min_element(nd_.begin() + lagMin_, nd_.begin() + lagMax_ + 1) - nd_.begin());
  // A parabola through three points places the dip between lags: values 0.3, 0.1 and 0.2 shift it
  // by 0.17, so lag 100 at 16,000 Hz gives 159.7 Hz instead of 160.
  const double a = nd_[best - 1], b = nd_[best], c = nd_[best + 1];
  const double curve = a - 2 * b + c;
  const double shift = curve > 0 ? std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) : 0.0;
  f.aperiodicity = b;
  f.f0 = double(rate_) / (best + shift);
  return f;
}

std::vector<PitchFrame> trackPitch(std::span<const float> samples, int rate, double hopSeconds) {
  std::vector<PitchFrame> frames;
  Yin yin(rate);
  const size_t frame = static_cast<size_t>(yin.window());
  // A hop of zero would keep the loop below from ever advancing.
  const size_t hop = std::max<size_t>(1, static_cast<size_t>(std::lround(rate * hopSeconds)));
  for (size_t at = 0; at + frame <= samples.size(); at += hop) {
    PitchFrame f = yin.analyse(samples.subspan(at, frame));
    f.time = (at + frame / 2.0) / rate;
    frames.push_back(f);
  }
  return frames;
}

}  // namespace host
