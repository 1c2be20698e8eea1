/*
 * Builds WAV and Ogg Vorbis files byte by byte in memory and checks the length and the 16-bit
 * samples read back from them. Small writers append little-endian numbers and text; chunk and riff
 * wrap these into a WAV, while oggPage and concat make a stream of checksummed pages. The tests
 * run tables of such files through audioLengthSeconds and decodeWav16. Damaged inputs are mostly
 * valid ones with bytes overwritten at fixed offsets, so those offsets depend on the layout the
 * writers produce.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/media/AudioInfo.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
void putText(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// The size field counts the body without the pad byte that keeps the next chunk at an even offset.
// A 7-byte body is stored with size 7 but takes 16 bytes: 8 of header, 7 of body, 1 of padding.
Bytes chunk(std::string_view id, const Bytes& body, bool pad = true) {
  Bytes c;
  putText(c, id);
  put32(c, static_cast<uint32_t>(body.size()));
  c.insert(c.end(), body.begin(), body.end());
  if (pad && body.size() % 2) c.push_back(0);
  return c;
}

Bytes fmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  // Bits are rounded up to whole bytes per sample: 24 bits on 6 channels give 3 * 6 = 18 bytes per
  // frame.
  uint16_t block = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  Bytes f;
  put16(f, format);
  put16(f, channels);
  put32(f, rate);
  put32(f, rate * block);
  put16(f, block);
  put16(f, bits);
  return f;
}

Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  putText(body, "WAVE");
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes out;
  putText(out, "RIFF");
  // Counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and this field.
  put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Silent sound with "fmt " first. The data size therefore sits at offset 40: 12 bytes of RIFF
// header, 24 of format chunk, 4 of "data".
Bytes wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, size_t frames) {
  return riff({chunk("fmt ", fmtBody(format, channels, rate, bits)),
               chunk("data", Bytes(frames * channels * ((bits + 7) / 8), 0))});
}

TEST(AudioInfo, WavLengths) {
  // 0xFFFE says that the real format is in the sub-format field further on. The 16 basic bytes
  // grow to 40: 2 for the extension size and 22 for the extension itself.
  Bytes extensible = fmtBody(0xFFFE, 2, 32000, 16);
  put16(extensible, 22);  // extension size
  put16(extensible, 16);  // valid bits
  put32(extensible, 3);   // channel mask
  put16(extensible, 1);   // PCM sub-format, then the rest of the GUID
  extensible.resize(40, 0xAA);

  Bytes streamed = wav(1, 1, 8000, 16, 4000);
  // The length must then come from the bytes that are there: 8000 bytes at 16000 per second are
  // 0.5 s.
  streamed[40] = streamed[41] = streamed[42] = streamed[43] = 0xFF;  // data size left unset

  const struct {
    const char* name;
    Bytes bytes;
    double seconds;
  } cases[] = {
      {"16-bit mono", wav(1, 1, 44100, 16, 44100), 1.0},
      {"8-bit stereo", wav(1, 2, 8000, 8, 4000), 0.5},
      {"24-bit 6 channels", wav(1, 6, 48000, 24, 12000), 0.25},
      {"float", wav(3, 1, 22050, 32, 11025), 0.5},
      {"unknown chunks first, odd sizes padded",
       riff({chunk("LIST", Bytes(7, 1)), chunk("junk", Bytes(3, 2)), chunk("fmt ", fmtBody(1, 1, 16000, 16)),
             chunk("data", Bytes(16000 * 2 * 3, 0))}),
       3.0},
      {"extensible", riff({chunk("fmt ", extensible), chunk("data", Bytes(32000 * 4 / 4, 0))}), 0.25},
      {"data size unset", streamed, 0.5},
  };
  for (const auto& c : cases) {
    auto len = audioLengthSeconds(c.bytes);
    ASSERT_TRUE(len) << c.name;
    EXPECT_DOUBLE_EQ(*len, c.seconds) << c.name;
  }
}

TEST(AudioInfo, RejectsWhatIsNotPlainWav) {
  Bytes bigEndian = wav(1, 1, 8000, 16, 10);
  // Only the tag changes; the numbers stay little-endian, so the tag alone must lead to refusal.
  std::memcpy(bigEndian.data(), "RIFX", 4);
  Bytes wrongBlock = fmtBody(1, 2, 8000, 16);
  // Byte 12 is the low byte of the block size. Two 16-bit channels need 4, so 3 contradicts the
  // other fields.
  wrongBlock[12] = 3;

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes(100, 'a')},
      {"RIFX", bigEndian},
      {"no fmt", riff({chunk("data", Bytes(100, 0))})},
      {"no data", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16))})},
      {"ADPCM", wav(2, 1, 8000, 4, 100)},
      {"zero rate", wav(1, 1, 0, 16, 100)},
      {"block size disagrees", riff({chunk("fmt ", wrongBlock), chunk("data", Bytes(100, 0))})},
      {"fmt cut short", riff({chunk("fmt ", Bytes(10, 1)), chunk("data", Bytes(100, 0))})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(audioLengthSeconds(c.bytes)) << c.name;
    EXPECT_FALSE(decodeWav16(c.bytes)) << c.name;
  }
}

// Copies the values as they lie in memory, so the bytes match a WAV's little-endian samples on a
// little-endian machine.
template <typename T>
Bytes samplesOf(std::initializer_list<T> values) {
  Bytes b(values.size() * sizeof(T));
  std::memcpy(b.data(), std::data(values), b.size());
  return b;
}

TEST(AudioInfo, DecodeWavTo16Bit) {
  // 8-bit samples are unsigned around 128, so 255 becomes 127 * 256 = 32512. Wider integers keep
  // their top 16 bits, which turns -65536 into -1. Floating-point values are scaled by 32767,
  // rounded and clamped: 0.5 gives 16383.5 and so 16384, while -3.0 stops at -32768.
  const struct {
    const char* name;
    uint16_t format, bits;
    Bytes data;
    std::vector<int16_t> want;
  } cases[] = {
      {"8-bit", 1, 8, {0, 128, 255, 64}, {-32768, 0, 32512, -16384}},
      {"16-bit", 1, 16, samplesOf<int16_t>({-32768, -1, 0, 12345}), {-32768, -1, 0, 12345}},
      {"24-bit", 1, 24, {0x00, 0x00, 0x80, 0xff, 0x34, 0x12, 0, 0, 0, 0x10, 0xff, 0xff}, {-32768, 0x1234, 0, -1}},
      {"32-bit", 1, 32, samplesOf<int32_t>({INT32_MIN, 0x12345678, 0, -65536}), {-32768, 0x1234, 0, -1}},
      {"float", 3, 32, samplesOf<float>({-1.f, 0.f, 0.5f, 2.f}), {-32767, 0, 16384, 32767}},
      {"double", 3, 64, samplesOf<double>({-3.0, 0.25, 1.0, -0.5}), {-32768, 8192, 32767, -16384}},
  };
  for (const auto& c : cases) {
    // Two channels, two frames.
    Bytes bytes = riff({chunk("fmt ", fmtBody(c.format, 2, 11025, c.bits)), chunk("data", c.data)});
    auto pcm = decodeWav16(bytes);
    ASSERT_TRUE(pcm) << c.name;
    EXPECT_EQ(pcm->sampleRate, 11025) << c.name;
    EXPECT_EQ(pcm->channels, 2) << c.name;
    EXPECT_EQ(pcm->frames(), 2u) << c.name;
    EXPECT_EQ(pcm->samples, c.want) << c.name;
  }
}

// ---- Ogg ----

// Bit-by-bit Ogg checksum (polynomial 0x04c11db7, no reflection).
uint32_t oggCrc(const Bytes& page) {
  uint32_t crc = 0;
  for (uint8_t byte : page) {
    // Each byte enters at the top of the register, and the eight shifts below push it out bit by
    // bit.
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// One page holding one packet (under 255 * 255 bytes).
Bytes oggPage(uint8_t flags, int64_t granule, uint32_t serial, uint32_t sequence, const Bytes& packet) {
  Bytes p;
  putText(p, "OggS");
  p.push_back(0);
  p.push_back(flags);
  // The 64-bit granule position is written low half first.
  put32(p, static_cast<uint32_t>(granule));
  put32(p, static_cast<uint32_t>(static_cast<uint64_t>(granule) >> 32));
  put32(p, serial);
  put32(p, sequence);
  put32(p, 0);  // checksum, filled below
  size_t left = packet.size();
  Bytes lacing;
  // A packet's length is the sum of its lacing values, and a value under 255 ends it: 600 is
  // stored as 255, 255, 90. A length of exactly 510 still needs a closing 0, which the push after
  // the loop supplies.
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<uint8_t>(left));
  p.push_back(static_cast<uint8_t>(lacing.size()));
  p.insert(p.end(), lacing.begin(), lacing.end());
  p.insert(p.end(), packet.begin(), packet.end());
  uint32_t crc = oggCrc(p);
  // The checksum is taken while its own field is zero and only then stored, at offset 22, low byte
  // first.
  for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return p;
}

// The first packet of a Vorbis stream. The rate written here is what turns granule positions into
// seconds.
Bytes vorbisId(uint8_t channels, uint32_t rate) {
  Bytes id{1};
  putText(id, "vorbis");
  put32(id, 0);  // version
  id.push_back(channels);
  put32(id, rate);
  put32(id, 0);
  put32(id, 96000);  // nominal bitrate
  put32(id, 0);
  id.push_back(0xB8);  // block sizes 256 / 2048
  id.push_back(1);     // framing
  return id;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(AudioInfo, OggVorbisLengthFromLastGranule) {
  const uint32_t s = 0x1234;
  // Flag 0x02 marks the first page of a stream and 0x04 the last. Granule positions count samples,
  // so at 16000 Hz the middle page ends at 0.5 s and the last at 24000 / 16000 = 1.5 s.
  Bytes head = concat({oggPage(0x02, 0, s, 0, vorbisId(2, 16000)), oggPage(0, 0, s, 1, Bytes(600, 3))});
  Bytes middle = oggPage(0, 8000, s, 2, Bytes(300, 4));
  Bytes last = oggPage(0x04, 24000, s, 3, Bytes(300, 5));
  Bytes badCrc = last;
  // The bit is flipped after the checksum was stored, so the page no longer matches it and the
  // length falls back to the middle page's 0.5 s.
  badCrc.back() ^= 1;

  const struct {
    const char* name;
    Bytes bytes;
    double seconds;
  } cases[] = {
      {"whole stream", concat({head, middle, last}), 1.5},
      {"other stream's pages ignored", concat({head, middle, oggPage(0x02, 999999, s + 1, 0, Bytes(10, 1)), last}),
       1.5},
      {"truncated last page", concat({head, middle, Bytes(last.begin(), last.end() - 10)}), 0.5},
      {"damaged last page", concat({head, middle, badCrc}), 0.5},
  };
  for (const auto& c : cases) {
    auto len = audioLengthSeconds(c.bytes);
    ASSERT_TRUE(len) << c.name;
    EXPECT_DOUBLE_EQ(*len, c.seconds) << c.name;
  }

  // Three streams must be refused: one whose first packet is not Vorbis, one whose first page
  // lacks the 0x02 flag, and one with a sample rate of zero, which would leave nothing to divide
  // by.
  Bytes opus{};
  putText(opus, "OpusHead");
  opus.resize(19, 1);
  Bytes notFirst = concat({oggPage(0, 0, s, 0, vorbisId(2, 16000)), last});
  for (const Bytes& bad :
       {concat({oggPage(0x02, 0, s, 0, opus), last}), notFirst, concat({oggPage(0x02, 0, s, 0, vorbisId(2, 0)), last})})
    EXPECT_FALSE(audioLengthSeconds(bad));
  // Headers only: a valid stream with no sound.
  EXPECT_EQ(audioLengthSeconds(oggPage(0x02, 0, s, 0, vorbisId(1, 8000))), 0.0);
}

}  // namespace
}  // namespace engine
