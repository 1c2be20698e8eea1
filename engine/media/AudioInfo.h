#pragma once
// Facts about sound files read from their headers, without a decoder.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Playing time of a RIFF WAV (PCM or float) or an Ogg Vorbis file; nullopt for anything else.
std::optional<double> audioLengthSeconds(std::span<const uint8_t> bytes);

struct PcmAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// RIFF WAV with 8, 16, 24 or 32-bit integer PCM or 32/64-bit float samples, as 16-bit.
std::optional<PcmAudio> decodeWav16(std::span<const uint8_t> bytes);

}  // namespace engine
