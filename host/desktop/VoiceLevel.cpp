/*
 * Measures loudness from sample peaks, writes levels as text, and plays a WAV file as a timed
 * sound source. VoiceFile::load mixes the file down once; feed then hands out samples by elapsed
 * clock time.
 */
#include "host/desktop/VoiceLevel.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/media/AudioInfo.h"
#include "engine/platform/Files.h"

namespace host {

double voiceLevel(std::span<const int16_t> samples) {
  int peak = 0;
  // Widened to int because the absolute value of -32768 does not fit 16 bits.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak > 0 ? 20.0 * std::log10(static_cast<double>(peak)) : 0.0;
}

std::vector<double> voiceLevels(std::span<const int16_t> samples, size_t blockSamples) {
  std::vector<double> out;
  // A zero step would keep the loop below from ending.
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

bool VoiceFile::load(const std::filesystem::path& path, std::string* error) {
  // Cleared first, so a failed load leaves loaded() false.
  samples_.clear();
  rate_ = 0;
  restart();
  auto bytes = engine::files::readBytes(path);
  auto pcm = bytes ? engine::decodeWav16(*bytes) : std::nullopt;
  if (!pcm || pcm->sampleRate <= 0 || pcm->channels <= 0) {
    if (error) *error = "mic file is not a readable WAV: " + path.string();
    return false;
  }
  // Mono: the loudest channel of each frame.
  size_t ch = static_cast<size_t>(pcm->channels);
  samples_.resize(pcm->frames());
  for (size_t f = 0; f < samples_.size(); ++f) {
    int16_t best = 0;
    for (size_t c = 0; c < ch; ++c) {
      int16_t s = pcm->samples[f * ch + c];
      if (std::abs(static_cast<int>(s)) > std::abs(static_cast<int>(best))) best = s;
    }
    samples_[f] = best;
  }
  rate_ = pcm->sampleRate;
  return true;
}

void VoiceFile::feed(double now, std::vector<int16_t>& out) {
  if (rate_ <= 0) return;
  if (start_ < 0) start_ = now;
  // Counted from the start, not the last feed, so fractions are not lost: at 22050 Hz, feeds 1/60
  // second apart give 367, then 368 samples. The 1e-6 offsets rounding just below a whole sample.
  auto due = static_cast<size_t>(std::floor((now - start_) * rate_ + 1e-6));
  for (; fed_ < due; ++fed_) out.push_back(fed_ < samples_.size() ? samples_[fed_] : int16_t{0});
}

}  // namespace host
