#pragma once
// Microphone loudness on the host's decibel-like scale: 20·log10 of the peak 16-bit amplitude,
// 0 when every sample is 0. Silence lands near 0, speech at arm's length between 60 and 80,
// full scale at about 90.3. Shared by the desktop host and the scripted host (--mic-file).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace host {

double voiceLevel(std::span<const int16_t> samples);

// The level of each whole block of blockSamples, in order; a partial tail is left out.
std::vector<double> voiceLevels(std::span<const int16_t> samples, size_t blockSamples);

// The level as the host sends it: locale-free decimal text with two decimals ("67.25").
std::string formatVoiceLevel(double level);

// Samples of one report at a sample rate: a tenth of a second of sound.
inline size_t reportBlock(int rate) { return static_cast<size_t>(rate / 10 > 1 ? rate / 10 : 1); }

// A WAV file as the recorder's sound: one channel (the loudest sample of each frame), fed from its
// start by a clock; after its end the feed goes on as silence, as a quiet microphone would.
class VoiceFile {
 public:
  // False, with the reason in *error, when the file is not a readable WAV.
  bool load(const std::filesystem::path& path, std::string* error = nullptr);
  bool loaded() const { return rate_ > 0; }
  int rate() const { return rate_; }
  // The next feed starts at the file's start, at the clock time of that feed.
  void restart() {
    start_ = -1;
    fed_ = 0;
  }
  // Appends the samples due by clock time now (seconds).
  void feed(double now, std::vector<int16_t>& out);

 private:
  std::vector<int16_t> samples_;
  int rate_ = 0;
  double start_ = -1;
  size_t fed_ = 0;
};

}  // namespace host
