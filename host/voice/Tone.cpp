#include "host/voice/Tone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace host {

namespace {

// A voiced frame: periodic enough, loud enough against the clip's loudest frame, and within a
// step of a neighbour's pitch. A gliding pitch smears the period over a frame, so the aperiodicity
// bound is loose and continuity does the rest.
constexpr double kVoicedAperiodicity = 0.5;
constexpr double kVoicedRms = 0.1;   // -20 dB
constexpr double kVoicedStep = 1.5;  // semitones
constexpr int kMaxGap = 2;           // unvoiced frames bridged inside the nucleus
constexpr int kEdgeFrames = 3;       // dropped at each end of the nucleus: onset and release
constexpr size_t kMinNucleus = 8;

// Contour thresholds on the voice's range (0 its low, 1 its high; about 4 semitones here).
constexpr double kFall = 0.3;        // from the highest point down to the end
constexpr double kLowTop = 0.6;      // a contour whose highest point stays below this is low throughout
constexpr double kLevelLate = 0.15;  // movement over the second half of a level contour
constexpr double kLevelMove = 0.45;  // and over all of it, onset glide included
constexpr double kDip = 0.1;         // a dip below the start
constexpr double kDipRise = 0.15;    // and the rise after it
constexpr double kRise = 0.2;        // from the start to the end

double semitones(double f0) { return 12.0 * std::log2(f0 / 100.0); }

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

std::vector<double> nucleusSemitones(const std::vector<PitchFrame>& frames) {
  double loudest = 0;
  for (const auto& f : frames) loudest = std::max(loudest, f.rms);
  auto periodic = [&](size_t i) {
    return i < frames.size() && frames[i].f0 > 0 && frames[i].aperiodicity < kVoicedAperiodicity &&
           frames[i].rms > kVoicedRms * loudest;
  };
  // Neighbours within a step, or an octave and a step apart: an octave slip is folded back below.
  auto near = [&](size_t i, size_t j) {
    const double d = std::abs(semitones(frames[i].f0) - semitones(frames[j].f0));
    return periodic(j) && std::min(d, std::abs(d - 12)) < kVoicedStep;
  };
  std::vector<bool> voiced(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) voiced[i] = periodic(i) && ((i > 0 && near(i, i - 1)) || near(i, i + 1));

  size_t from = 0, length = 0;
  for (size_t i = 0; i < frames.size();) {
    if (!voiced[i]) {
      ++i;
      continue;
    }
    size_t last = i;
    for (size_t j = i + 1; j < frames.size() && j - last <= kMaxGap + 1; ++j)
      if (voiced[j]) last = j;
    if (last + 1 - i > length) from = i, length = last + 1 - i;
    i = last + 1;
  }
  if (length < kMinNucleus + 2 * kEdgeFrames) return {};

  std::vector<double> st;
  for (size_t i = from + kEdgeFrames; i < from + length - kEdgeFrames; ++i)
    st.push_back(voiced[i] ? semitones(frames[i].f0) : NAN);
  // A bridged frame takes its voiced neighbour's pitch: the one before, or after at the start.
  for (size_t i = 1; i < st.size(); ++i)
    if (std::isnan(st[i])) st[i] = st[i - 1];
  for (size_t i = st.size() - 1; i-- > 0;)
    if (std::isnan(st[i])) st[i] = st[i + 1];
  // An octave error sits far from the run's median: fold it back.
  const double mid = median(st);
  for (double& s : st) {
    while (s - mid > 8) s -= 12;
    while (mid - s > 8) s += 12;
  }
  // Median of five frames against single-frame slips.
  std::vector<double> smooth(st.size());
  for (size_t i = 0; i < st.size(); ++i) {
    const size_t lo = i < 2 ? 0 : i - 2, hi = std::min(st.size(), i + 3);
    smooth[i] = median(std::vector<double>(st.begin() + lo, st.begin() + hi));
  }
  return smooth;
}

VoiceRange voiceRange(const std::vector<std::vector<double>>& nuclei) {
  std::vector<double> all;
  for (const auto& n : nuclei) all.insert(all.end(), n.begin(), n.end());
  if (all.empty()) return {};
  std::sort(all.begin(), all.end());
  return {all[all.size() * 5 / 100], all[all.size() * 95 / 100]};
}

const char* toneName(Tone t) {
  switch (t) {
    case Tone::Level:
      return "level";
    case Tone::Rising:
      return "rising";
    case Tone::Dipping:
      return "dipping";
    case Tone::Falling:
      return "falling";
    case Tone::Unknown:
      break;
  }
  return "unknown";
}

Contour classifyContour(const std::vector<double>& st, const VoiceRange& range) {
  Contour c;
  c.st = st;
  if (st.size() < kMinNucleus) return c;
  const double span = std::max(1.0, range.high - range.low);
  auto onRange = [&](double s) { return (s - range.low) / span; };
  // Ends averaged over a tenth of the nucleus, at least three frames.
  const size_t edge = std::max<size_t>(3, st.size() / 10);
  c.start = onRange(std::accumulate(st.begin(), st.begin() + edge, 0.0) / edge);
  c.end = onRange(std::accumulate(st.end() - edge, st.end(), 0.0) / edge);
  const auto [lo, hi] = std::minmax_element(st.begin(), st.end());
  c.min = onRange(*lo);
  c.max = onRange(*hi);
  c.minAt = double(lo - st.begin()) / (st.size() - 1);
  c.maxAt = double(hi - st.begin()) / (st.size() - 1);
  c.move = c.max - c.min;
  const auto [lateLo, lateHi] = std::minmax_element(st.begin() + st.size() / 2, st.end());
  c.lateMove = (*lateHi - *lateLo) / span;

  if (c.max - c.end > kFall && c.maxAt < 0.6 && c.minAt > 0.8 && c.max > kLowTop)
    c.tone = Tone::Falling;  // from high down to its lowest point at the end
  else if (c.max < kLowTop)
    c.tone = Tone::Dipping;  // low throughout, with or without the final rise
  else if (c.lateMove < kLevelLate && c.move < kLevelMove)
    c.tone = Tone::Level;  // an onset glide at most, then flat
  else if (c.minAt > 0.15 && c.minAt < 0.85 && c.start - c.min > kDip && c.end - c.min > kDipRise)
    c.tone = Tone::Dipping;  // down to a low point inside, then up again
  else if (c.end - c.start > kRise && (c.minAt < 0.2 || c.start - c.min < kDip))
    c.tone = Tone::Rising;  // up from the start, or after a level onset
  return c;
}

std::string describe(const Contour& c) {
  char head[200];
  std::snprintf(head, sizeof head,
                "start %.2f, low %.2f at %.2f, high %.2f at %.2f, end %.2f, moves %.2f (%.2f in its second half); "
                "semitones every 30 ms:",
                c.start, c.min, c.minAt, c.max, c.maxAt, c.end, c.move, c.lateMove);
  std::string out = head;
  for (size_t i = 0; i < c.st.size(); i += 3) {
    char v[16];
    std::snprintf(v, sizeof v, " %.1f", c.st[i]);
    out += v;
  }
  return out;
}

std::vector<double> nucleusOf(std::span<const int16_t> samples, int rate) {
  std::vector<float> x(samples.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = samples[i] / 32768.0f;
  return nucleusSemitones(trackPitch(x, rate));
}

Tone classifyTone(std::span<const int16_t> samples, int rate, const VoiceRange& range) {
  return classifyContour(nucleusOf(samples, rate), range).tone;
}

}  // namespace host
