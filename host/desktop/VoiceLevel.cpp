/*
 * Measures how loud 16-bit samples are, for a whole span or block by block, and prints the result
 * as text.
 */
#include "host/desktop/VoiceLevel.h"

#include <charconv>
#include <cmath>

namespace host {

double voiceLevel(std::span<const int16_t> samples) {
  int peak = 0;
  // Taken as an int, -32768 has the magnitude 32768, which int16_t cannot hold; that peak gives
  // about 90.31.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak > 0 ? 20.0 * std::log10(static_cast<double>(peak)) : 0.0;
}

std::vector<double> voiceLevels(std::span<const int16_t> samples, size_t blockSamples) {
  std::vector<double> out;
  // A zero block size would keep i from advancing.
  if (blockSamples == 0) return out;
  for (size_t i = 0; i + blockSamples <= samples.size(); i += blockSamples)
    out.push_back(voiceLevel(samples.subspan(i, blockSamples)));
  return out;
}

std::string formatVoiceLevel(double level) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, level, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

}  // namespace host
