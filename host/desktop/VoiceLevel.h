#pragma once
// Microphone loudness on the host's decibel-like scale: 20·log10 of the peak 16-bit amplitude,
// 0 when every sample is 0. Silence lands near 0, speech at arm's length between 60 and 80,
// full scale at about 90.3.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

double voiceLevel(std::span<const int16_t> samples);

// The level of each whole block of blockSamples, in order; a partial tail is left out.
std::vector<double> voiceLevels(std::span<const int16_t> samples, size_t blockSamples);

// The level as the host sends it: locale-free decimal text with two decimals ("67.25").
std::string formatVoiceLevel(double level);

}  // namespace host
