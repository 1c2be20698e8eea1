#pragma once
// The recorder's level: how loud the speaker's voice is over the room, not how loud the room is.
//
// Frames of 20 ms are measured in the speech band (BandLevel.h) and, when that can matter, for a
// pitch (YIN between 60 and 500 Hz, Pitch.h). The first 300 ms measure the room: its floor is
// the 20th percentile of the frames outside voiced runs. When the speaker talks
// through nearly all of those 300 ms, the room counts as quiet until the first 100 ms without a
// pitch give its floor. Later the floor follows the room down (the median of the last 100 ms) but
// never up. A frame counts as voiced speech when its band level is 10 dB or more above the floor,
// it has a pitch and it closes a run of three such frames of one pitch: claps, taps, hiss and hum
// fail one test or another. Every 100 ms of sound gives a report:
//   voiced speech in it  60 + the voiced frames' level over the floor in dB, at most 90: 70 to 90
//   none                 the loudest frame's level over the floor in dB, 0 to at most 30
// so speech passes a threshold of 60 or 70 and nothing else reaches 40. The reports of the first
// 300 ms come out together once the room is measured.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "host/voice/BandLevel.h"
#include "host/voice/Pitch.h"

namespace host {

class SpeechLevel {
 public:
  static constexpr double kFrameSeconds = 0.02;
  static constexpr int kFramesPerReport = 5;      // a report every 100 ms
  static constexpr int kRoomFrames = 15;          // 300 ms
  static constexpr double kVoicedOverFloor = 10;  // dB
  static constexpr double kQuietestFloor = -70;   // dB of full scale: a microphone's own hiss
  static constexpr double kSpeechBase = 60, kSpeechTop = 90, kNoiseTop = 30;

  explicit SpeechLevel(int rate);

  // Forgets the recording so far: the next samples start a new one.
  void restart();
  // Takes recorded samples; appends every report they complete.
  void push(std::span<const int16_t> samples, std::vector<double>& reports);

  int rate() const { return rate_; }
  // The room's floor in dB of full scale; kQuietestFloor until measured.
  double floor() const { return floor_; }

 private:
  struct Frame {
    double level = 0;  // band level, dB of full scale
    double f0 = 0;     // Hz; 0 when it has no pitch or was not looked at
  };

  double pitch();  // of the window now, 0 when aperiodic
  void measureRoom(std::vector<double>& reports);
  void followRoom(const Frame& f);
  void judge(const Frame& f, std::vector<double>& reports);

  int rate_;
  int frameSamples_;
  BandLevel band_;
  Yin yin_;
  std::vector<float> window_;  // the last 40 ms, the current frame last
  size_t filled_ = 0;          // samples of the current frame so far
  std::vector<Frame> room_;    // frames waiting for the room's floor
  bool roomKnown_ = false;     // the first 300 ms are over
  bool floorKnown_ = false;    // and a floor was measured
  double floor_ = kQuietestFloor;
  std::deque<double> recent_;  // the last frames' levels, for following the floor down
  int unpitched_ = 0;          // frames without a pitch in a row, while the floor is not known
  int run_ = 0;                // periodic loud frames in a row, of one pitch
  double runF0_ = 0;
  // The report being gathered.
  int inReport_ = 0;
  double voicedPower_ = 0;
  int voicedFrames_ = 0;
  double loudest_ = -200;
};

}  // namespace host
