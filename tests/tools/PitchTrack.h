#pragma once
// The host's pitch tracker and tone classifier (host/voice) for the rendered clips: decoded by
// FFmpeg to mono, tracked at kPitchRate.
#include <filesystem>
#include <optional>
#include <vector>

#include "host/voice/Pitch.h"
#include "host/voice/Tone.h"

namespace pinyin::test {

inline constexpr int kPitchRate = 16000;  // samples a second the tracker reads

// The clip decoded by FFmpeg to mono at kPitchRate, or nothing when FFmpeg fails.
std::optional<std::vector<float>> decodeMono(const std::filesystem::path& file);

// 40 ms frames every 10 ms, f0 searched between 60 and 500 Hz.
inline std::vector<host::PitchFrame> trackPitch(const std::vector<float>& samples) {
  return host::trackPitch(samples, kPitchRate);
}

using host::classifyContour;
using host::Contour;
using host::describe;
using host::nucleusSemitones;
using host::PitchFrame;
using host::Tone;
using host::toneName;
using host::VoiceRange;
using host::voiceRange;

}  // namespace pinyin::test
