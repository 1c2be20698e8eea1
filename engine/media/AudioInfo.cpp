/*
 * Works out how long a sound lasts from WAV or Ogg Vorbis bytes, and turns WAV samples into 16-bit
 * ones. Both public functions go through readWav, whose checks let them divide by blockAlign and
 * sampleRate without looking again. For the length, bytes that readWav refuses are tried as Ogg:
 * pages are walked by their checksummed headers, and the position stamped on the stream's last
 * page gives the time, with no audio decoded.
 */
#include "engine/media/AudioInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const uint8_t* p) { return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

// ---- WAV ----

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavInfo {
  uint16_t format = 0;  // kFormatPcm or kFormatFloat
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint16_t blockAlign = 0;
  std::span<const uint8_t> data;
};

// Walks the chunks up to the first data chunk, so a fmt chunk has to come before it; unknown
// chunks are skipped. On success the format is PCM or float, and channels, sampleRate,
// bitsPerSample and blockAlign are above zero.
std::optional<WavInfo> readWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  WavInfo info;
  bool haveFormat = false;
  bool haveData = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size() && !haveData) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = le32(chunk + 4);
    size_t bodyStart = pos + 8;
    size_t available = bytes.size() - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return std::nullopt;
      const uint8_t* f = chunk + 8;
      info.format = le16(f);
      info.channels = le16(f + 2);
      info.sampleRate = le32(f + 4);
      info.blockAlign = le16(f + 12);
      info.bitsPerSample = le16(f + 14);
      if (info.format == kFormatExtensible) {
        // The real format code opens the sub-format GUID at offset 24.
        if (size < 40) return std::nullopt;
        info.format = le16(f + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Streamed files may leave the size unset; take what is there.
      info.data = bytes.subspan(bodyStart, std::min<size_t>(size, available));
      haveData = true;
    }
    // Nothing can follow a chunk that claims more than is left. A data chunk cut short has already
    // been taken by now.
    if (size > available) break;
    pos = bodyStart + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData) return std::nullopt;
  if (info.format != kFormatPcm && info.format != kFormatFloat) return std::nullopt;
  if (info.channels == 0 || info.sampleRate == 0 || info.bitsPerSample == 0) return std::nullopt;
  // Samples fill whole bytes: 2 channels of 12 bits need a blockAlign of 2 * 2 = 4. This also
  // rules out a blockAlign of zero.
  if (info.blockAlign != info.channels * ((info.bitsPerSample + 7) / 8)) return std::nullopt;
  return info;
}

// Full scale is symmetric: 1.0 becomes 32767 and -1.0 becomes -32767. Louder input is held at the
// 16-bit ends, because casting an out-of-range double is undefined.
int16_t clampTo16(double v) {
  double scaled = std::round(v * 32767.0);
  if (!(scaled > -32768.0)) return -32768;  // also NaN
  if (scaled > 32767.0) return 32767;
  return static_cast<int16_t>(scaled);
}

// ---- Ogg Vorbis ----

uint32_t oggCrc(uint32_t crc, const uint8_t* data, size_t size) {
  // Built once, on the first call. The crc argument is the running value, so a page can be summed
  // in pieces by passing each result to the next call.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
  return crc;
}

struct OggPage {
  uint8_t flags;
  int64_t granule;
  uint32_t serial;
  std::span<const uint8_t> body;
  size_t size;  // whole page
};

// The page at pos, if complete and its checksum matches.
std::optional<OggPage> readPage(std::span<const uint8_t> bytes, size_t pos) {
  if (pos + 27 > bytes.size()) return std::nullopt;
  const uint8_t* p = bytes.data() + pos;
  if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return std::nullopt;
  size_t segments = p[26];
  if (pos + 27 + segments > bytes.size()) return std::nullopt;
  size_t bodySize = 0;
  // Each table entry is the length of one segment, 0 to 255, so a body holds at most 255 * 255 =
  // 65025 bytes.
  for (size_t i = 0; i < segments; ++i) bodySize += p[27 + i];
  size_t headerSize = 27 + segments;
  if (pos + headerSize + bodySize > bytes.size()) return std::nullopt;

  // The checksum covers the page with its own field read as zero.
  const uint8_t zeros[4] = {};
  uint32_t crc = oggCrc(0, p, 22);
  crc = oggCrc(crc, zeros, 4);
  crc = oggCrc(crc, p + 26, headerSize + bodySize - 26);
  if (crc != le32(p + 22)) return std::nullopt;

  return OggPage{p[5], static_cast<int64_t>(le64(p + 6)), le32(p + 14), bytes.subspan(pos + headerSize, bodySize),
                 headerSize + bodySize};
}

std::optional<double> oggVorbisLength(std::span<const uint8_t> bytes) {
  auto first = readPage(bytes, 0);
  if (!first || !(first->flags & 0x02)) return std::nullopt;  // must begin a stream
  // Identification header: type 1, "vorbis", version, channels, rate.
  auto id = first->body;
  if (id.size() < 30 || id[0] != 1 || std::memcmp(id.data() + 1, "vorbis", 6) != 0 || le32(id.data() + 7) != 0)
    return std::nullopt;
  uint8_t channels = id[11];
  uint32_t rate = le32(id.data() + 12);
  if (channels == 0 || rate == 0) return std::nullopt;

  int64_t lastGranule = -1;
  for (size_t pos = 0; pos < bytes.size();) {
    auto page = readPage(bytes, pos);
    if (!page) break;  // a truncated or damaged tail ends the walk
    // Pages of other streams, and pages on which no packet ends (granule -1), say nothing about
    // this stream's length.
    if (page->serial == first->serial && page->granule >= 0) lastGranule = page->granule;
    pos += page->size;
  }
  if (lastGranule < 0) return std::nullopt;
  // A Vorbis granule counts samples per channel: 441000 at a rate of 44100 is 10 seconds.
  return static_cast<double>(lastGranule) / rate;
}

}  // namespace

std::optional<double> audioLengthSeconds(std::span<const uint8_t> bytes) {
  if (auto wav = readWav(bytes)) {
    // A partial frame at the end is dropped: 176403 bytes with a blockAlign of 4 make 44100
    // frames, one second at 44100 Hz.
    size_t frames = wav->data.size() / wav->blockAlign;
    return static_cast<double>(frames) / wav->sampleRate;
  }
  return oggVorbisLength(bytes);
}

std::optional<PcmAudio> decodeWav16(std::span<const uint8_t> bytes) {
  auto wav = readWav(bytes);
  if (!wav) return std::nullopt;
  const uint16_t bits = wav->bitsPerSample;
  const bool isFloat = wav->format == kFormatFloat;
  // The length can be told for other sample widths too, but only these are decoded. They are whole
  // bytes, so width * channels equals blockAlign and the loop below stays within data.
  if (isFloat ? (bits != 32 && bits != 64) : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return std::nullopt;

  PcmAudio out;
  out.sampleRate = static_cast<int>(wav->sampleRate);
  out.channels = wav->channels;
  const size_t width = bits / 8;
  const size_t count = wav->data.size() / wav->blockAlign * wav->channels;
  out.samples.resize(count);
  const uint8_t* p = wav->data.data();
  for (size_t i = 0; i < count; ++i, p += width) {
    int16_t s = 0;
    if (isFloat && bits == 32) {
      float f;
      std::memcpy(&f, p, 4);  // assumes a little-endian host, as the formats are
      s = clampTo16(f);
    } else if (isFloat) {
      double d;
      std::memcpy(&d, p, 8);
      s = clampTo16(d);
    } else if (bits == 8) {
      // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      s = static_cast<int16_t>((p[0] - 128) * 256);  // 8-bit WAV is unsigned
    } else {
      // Keep the top 16 bits of wider samples.
      s = static_cast<int16_t>(le16(p + width - 2));
    }
    out.samples[i] = s;
  }
  return out;
}

}  // namespace engine
