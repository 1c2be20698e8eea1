#include "host/voice/SpeechLevel.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
constexpr double kPeriodic = 0.35;      // YIN aperiodicity below which a frame has a pitch
constexpr double kRunStep = 2.0;        // semitones between neighbours of one voiced run
constexpr int kRunFrames = 3;           // frames of a run before it counts as speech
constexpr size_t kFloorFrames = 5;      // 100 ms: the floor follows their median down
constexpr size_t kRoomPercentile = 20;  // the room's floor: this percentile of its unvoiced frames

bool sameRun(double f0, double previous) {
  return f0 > 0 && previous > 0 && std::abs(12 * std::log2(f0 / previous)) < kRunStep;
}

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}
}  // namespace

SpeechLevel::SpeechLevel(int rate)
    : rate_(std::max(rate, 1000)),
      frameSamples_(static_cast<int>(std::lround(rate_ * kFrameSeconds))),
      band_(rate_, frameSamples_),
      yin_(rate_),
      window_(static_cast<size_t>(std::max(yin_.window(), frameSamples_)), 0.0f) {}

void SpeechLevel::restart() {
  std::fill(window_.begin(), window_.end(), 0.0f);
  filled_ = 0;
  room_.clear();
  roomKnown_ = false;
  floorKnown_ = false;
  floor_ = kQuietestFloor;
  recent_.clear();
  unpitched_ = 0;
  run_ = 0;
  runF0_ = 0;
  inReport_ = 0;
  voicedPower_ = 0;
  voicedFrames_ = 0;
  loudest_ = -200;
}

double SpeechLevel::pitch() {
  const PitchFrame p = yin_.analyse(window_);
  return p.f0 > 0 && p.aperiodicity < kPeriodic ? p.f0 : 0.0;
}

void SpeechLevel::push(std::span<const int16_t> samples, std::vector<double>& reports) {
  const size_t frame = static_cast<size_t>(frameSamples_);
  const size_t tail = window_.size() - frame;  // where the current frame starts in the window
  for (int16_t s : samples) {
    window_[tail + filled_++] = s / 32768.0f;
    if (filled_ < frame) continue;
    filled_ = 0;
    Frame f;
    f.level = band_.decibels(std::span<const float>(window_).subspan(tail));
    // A pitch is looked for only where it can change the outcome: YIN costs the most.
    if (!floorKnown_ || f.level >= floor_ + kVoicedOverFloor) f.f0 = pitch();
    std::copy(window_.begin() + static_cast<long>(frame), window_.end(), window_.begin());
    if (roomKnown_) {
      judge(f, reports);
    } else {
      room_.push_back(f);
      if (room_.size() == kRoomFrames) measureRoom(reports);
    }
  }
}

void SpeechLevel::measureRoom(std::vector<double>& reports) {
  // Frames of a run of one pitch are the speaker's, not the room's.
  std::vector<bool> voiced(room_.size());
  for (size_t i = 0, run = 0; i < room_.size(); ++i) {
    run = room_[i].f0 > 0 && (run == 0 || sameRun(room_[i].f0, room_[i - 1].f0)) ? run + 1 : (room_[i].f0 > 0);
    if (run >= kRunFrames)
      for (size_t j = i + 1 - run; j <= i; ++j) voiced[j] = true;
  }
  std::vector<double> levels;
  for (size_t i = 0; i < room_.size(); ++i)
    if (!voiced[i]) levels.push_back(room_[i].level);
  roomKnown_ = true;
  if (levels.size() >= kFloorFrames) {
    std::sort(levels.begin(), levels.end());
    floor_ = std::max(kQuietestFloor, levels[levels.size() * kRoomPercentile / 100]);
    floorKnown_ = true;
  }
  for (const Frame& f : room_) judge(f, reports);
  room_.clear();
}

void SpeechLevel::followRoom(const Frame& f) {
  recent_.push_back(f.level);
  if (recent_.size() > kFloorFrames) recent_.pop_front();
  if (!floorKnown_) {
    // The speaker talked over the room's measure: 100 ms without a pitch measure it now.
    unpitched_ = f.f0 > 0 ? 0 : unpitched_ + 1;
    if (unpitched_ < static_cast<int>(kFloorFrames)) return;
    floorKnown_ = true;
    floor_ = std::max(kQuietestFloor, median({recent_.begin(), recent_.end()}));
    return;
  }
  if (recent_.size() == kFloorFrames)
    floor_ = std::max(kQuietestFloor, std::min(floor_, median({recent_.begin(), recent_.end()})));
}

void SpeechLevel::judge(const Frame& f, std::vector<double>& reports) {
  followRoom(f);
  const bool candidate = f.f0 > 0 && f.level >= floor_ + kVoicedOverFloor;
  run_ = candidate ? (run_ > 0 && sameRun(f.f0, runF0_) ? run_ + 1 : 1) : 0;
  runF0_ = f.f0;
  if (run_ >= kRunFrames) {
    voicedPower_ += std::pow(10.0, f.level / 10);
    ++voicedFrames_;
  }
  loudest_ = std::max(loudest_, f.level);

  if (++inReport_ < kFramesPerReport) return;
  double report;
  if (voicedFrames_ > 0)
    report = std::min(kSpeechTop, kSpeechBase + 10 * std::log10(voicedPower_ / voicedFrames_) - floor_);
  else
    report = std::clamp(loudest_ - floor_, 0.0, kNoiseTop);
  reports.push_back(report);
  inReport_ = 0;
  voicedPower_ = 0;
  voicedFrames_ = 0;
  loudest_ = -200;
}

}  // namespace host
