// Videos whose picture, or the target it is drawn into, is over the size limit: refused before a
// frame of that size is allocated. The files are made here by the ffmpeg command line, their
// headers then rewritten to claim other sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/ContentLimits.h"
#include "engine/platform/Files.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine::test {
namespace {

// One solid frame of w x h as WebM/VP9.
std::vector<uint8_t> encodeWebm(const std::filesystem::path& dir, int w, int h) {
  const auto file = dir / (std::to_string(w) + "x" + std::to_string(h) + ".webm");
  const std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=red:s=" + std::to_string(w) +
                          "x" + std::to_string(h) +
                          ":r=25:d=0.04 -frames:v 1 -c:v libvpx-vp9 -deadline realtime -cpu-used 8 '" + file.string() +
                          "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  auto bytes = files::readBytes(file);
  EXPECT_TRUE(bytes) << "ffmpeg made no " << file;
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// Rewrites the size a one-frame WebM/VP9 of 256 x 256 declares: the key frame's header (what the
// decoder goes by) and the container's PixelWidth (0xB0) and PixelHeight (0xBA).
void claimSize(std::vector<uint8_t>& webm, int w, int h) {
  for (uint8_t id : {0xB0, 0xBA}) {
    const uint8_t was[] = {id, 0x82, 0x01, 0x00};
    auto at = std::search(webm.begin(), webm.end(), std::begin(was), std::end(was));
    ASSERT_NE(at, webm.end()) << "no size element " << int(id);
    const int v = id == 0xB0 ? w : h;
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
  }
  // Profile 0 key frame: marker byte, sync code 49 83 42, 4 bits of colour, then width - 1 and
  // height - 1 in 16 bits each.
  const uint8_t sync[] = {0x49, 0x83, 0x42};
  auto at = webm.begin();
  while ((at = std::search(at + 1, webm.end(), std::begin(sync), std::end(sync))) != webm.end())
    if (at[-1] == 0x82) break;
  ASSERT_NE(at, webm.end()) << "no key frame";
  uint64_t bits = 0;
  for (int i = 0; i < 5; ++i) bits = bits << 8 | at[3 + i];
  const uint64_t size = (static_cast<uint64_t>(w - 1) << 16 | static_cast<uint64_t>(h - 1)) << 4;
  bits = (bits & ~(0xffffffffull << 4)) | size;
  for (int i = 4; i >= 0; --i, bits >>= 8) at[3 + i] = static_cast<uint8_t>(bits);
}

TEST(VideoLimits, PicturesOverTheSideLimitAreRefusedBeforeFramesAreAllocated) {
  TempFolder dir;
  const int side = limits::kVideoSide;
  const std::string over = "the " + std::to_string(side) + " x " + std::to_string(side) + " limit";
  auto declared = [&](int w, int h) {
    auto b = encodeWebm(dir.path(), 256, 256);
    claimSize(b, w, h);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int outW, outH;  // the decoder's output size (0: the picture's)
    bool probes;     // probeVideo accepts it
    int shownW;      // the width of the frame shown; 0: the decoder fails or shows none
  } cases[] = {
      {"as wide as the limit", encodeWebm(dir.path(), side, 16), 0, 0, true, side},
      {"a tiny file claiming 12000 x 12000", declared(12000, 12000), 0, 0, false, 0},
      {"claiming 16000 x 16000", declared(16000, 16000), 0, 0, false, 0},
      {"one pixel taller than the limit", declared(256, side + 1), 0, 0, false, 0},
      {"a small picture drawn into a target over the limit", encodeWebm(dir.path(), 64, 64), 12000, 12000, true, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    auto info = probeVideo(c.file, &why);
    EXPECT_EQ(info.has_value(), c.probes) << why;
    if (!c.probes) {
      EXPECT_NE(why.find(over), std::string::npos) << why;
      // The clip is one of length 0 without a file: no player decodes it.
      auto clip = decodeVideoFile(c.file, "videos/big");
      EXPECT_EQ(clip->file, nullptr);
      EXPECT_EQ(clip->length, 0);
    }
    VideoDecoder dec(std::make_shared<const std::vector<uint8_t>>(c.file), c.outW, c.outH);
    ASSERT_TRUE(dec.waitReady(INFINITY));
    std::vector<uint8_t> pixels;
    double at = -1;
    const bool shown = dec.error().empty() && dec.present(0, INFINITY, pixels, &at);
    EXPECT_EQ(shown ? dec.width() : 0, c.shownW) << dec.error();
    if (c.outW > side) {
      EXPECT_NE(dec.error().find(over), std::string::npos) << dec.error();
    }
    if (shown) {
      EXPECT_EQ(pixels.size(), static_cast<size_t>(dec.width()) * dec.height() * 4);
    }
  }
}

TEST(VideoLimits, ASoundtrackOverTheSoundLimitIsNotDecoded) {
  TempFolder dir;
  auto withSound = [&](double seconds) {
    const auto file = dir.path() / ("sound" + std::to_string(static_cast<int>(seconds)) + ".webm");
    const std::string t = std::to_string(seconds);
    const std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=red:s=16x16:r=1:d=" + t +
                            " -f lavfi -i sine=frequency=440:sample_rate=8000:duration=" + t +
                            " -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus -b:a 6k -shortest '" +
                            file.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto bytes = files::readBytes(file);
    return bytes ? *bytes : std::vector<uint8_t>{};
  };
  // The container's Duration (0x4489, a double of milliseconds) rewritten to 2 s.
  auto claimingTwoSeconds = [](std::vector<uint8_t> webm) {
    const uint8_t id[] = {0x44, 0x89, 0x88};
    auto at = std::search(webm.begin(), webm.end(), std::begin(id), std::end(id));
    EXPECT_NE(at, webm.end()) << "no duration";
    if (at == webm.end()) return webm;
    const double ms = 2000;
    uint64_t bits;
    std::memcpy(&bits, &ms, sizeof bits);
    for (int i = 0; i < 8; ++i) at[3 + i] = static_cast<uint8_t>(bits >> (8 * (7 - i)));
    return webm;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    double seconds;
    bool decoded;
  } cases[] = {{"a short soundtrack", withSound(2), 2, true},
               {"one just over the limit", withSound(limits::kSoundSeconds + 5), 0, false},
               {"one over the limit whose header claims 2 s", claimingTwoSeconds(withSound(limits::kSoundSeconds + 5)),
                0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoDecoder dec(std::make_shared<const std::vector<uint8_t>>(c.file), 0, 0);
    ASSERT_TRUE(dec.waitReady(INFINITY));
    EXPECT_EQ(dec.error(), "");
    EXPECT_EQ(dec.audioTooLong(), !c.decoded);
    EXPECT_EQ(dec.audio().empty(), !c.decoded);
    if (c.decoded) {
      EXPECT_NEAR(static_cast<double>(dec.audio().size()) / VideoDecoder::kAudioChannels / VideoDecoder::kAudioRate,
                  c.seconds, 0.1);
    }
  }
}

}  // namespace
}  // namespace engine::test
