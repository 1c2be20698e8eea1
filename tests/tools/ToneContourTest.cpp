// The pitch of the rendered letter sounds: every toned clip draws the contour of its tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "engine/platform/TempFolder.h"
#include "tools/PitchTrack.h"

namespace {

namespace fs = std::filesystem;
using namespace pinyin::test;

const fs::path kLetters = fs::path(PINYIN_BINARY_DIR) / "media/letters";

// Returns the raw status from std::system, where 0 means the command succeeded; its output is
// discarded.
int sh(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

TEST(PitchTrack, FollowsAGlideThroughTheCodec) {
  // A buzz of three harmonics gliding from 150 to 250 Hz over half a second, as Vorbis like the clips.
  engine::test::TempFolder tmp;
  const fs::path clip = tmp / "glide.ogg";
  // The phase in cycles is the integral of the frequency 150 + 200t, giving 150t + 100t². Writing
  // the frequency times t instead would make the pitch climb twice as fast.
  const std::string phase = "(150*t+100*t*t)";
  const std::string buzz = "0.3*(sin(2*PI*" + phase + ")+0.5*sin(4*PI*" + phase + ")+0.3*sin(6*PI*" + phase + "))";
  ASSERT_EQ(sh("ffmpeg -hide_banner -y -f lavfi -i 'aevalsrc=" + buzz + ":s=22050:d=0.5' -c:a libvorbis '" +
               clip.string() + "'"),
            0);
  auto samples = decodeMono(clip);
  ASSERT_TRUE(samples);
  // Half a second is 8000 samples; 320 either way are allowed for the codec and resampling.
  EXPECT_NEAR(samples->size(), 0.5 * kPitchRate, 0.02 * kPitchRate);

  auto frames = trackPitch(*samples);
  // Frames of 40 ms every 10 ms fit about 47 times into 500 ms, so 40 leaves some slack.
  ASSERT_GT(frames.size(), 40u);
  for (const auto& f : frames) {
    SCOPED_TRACE(f.time);
    EXPECT_NEAR(f.f0, 150 + 200 * f.time, 0.01 * f.f0);
    EXPECT_LT(f.aperiodicity, 0.1);
  }
  // The nucleus is the whole glide but its ends, rising the 8.8 semitones from 150 to 250 Hz.
  auto st = nucleusSemitones(frames);
  // At most eight frames may be trimmed from the two ends together.
  ASSERT_GE(st.size(), frames.size() - 8);
  // The expected rise is measured from 0.05 to 0.45 s, 160 to 240 Hz, which is about 7.0
  // semitones.
  EXPECT_NEAR(st.back() - st.front(), 12 * std::log2((150 + 200 * 0.45) / (150 + 200 * 0.05)), 1.0);
  // The voice range is in semitones over 100 Hz: 150 Hz is about 7.0 and 250 Hz about 15.9, so the
  // glide spans most of it.
  EXPECT_EQ(classifyContour(st, {7, 17}).tone, Tone::Rising);

  // Silence holds no nucleus.
  EXPECT_TRUE(nucleusSemitones(trackPitch(std::vector<float>(kPitchRate / 2, 0.0f))).empty());
}

TEST(ToneContour, EveryToneLetterClipFollowsItsTone) {
  struct Clip {
    std::string name;
    int tone;
    std::vector<double> nucleus;
  };
  std::vector<Clip> clips;
  // The whole name must match, so "a3.ogg" is taken as tone 3 and a clip without a tone digit is
  // skipped.
  const std::regex toned("[a-z]+([1-4])\\.ogg");
  for (const auto& e : fs::directory_iterator(kLetters)) {
    const std::string file = e.path().filename().string();
    std::smatch m;
    if (!std::regex_match(file, m, toned)) continue;
    auto samples = decodeMono(e.path());
    ASSERT_TRUE(samples) << file;
    clips.push_back({e.path().stem().string(), m[1].str()[0] - '0', nucleusSemitones(trackPitch(*samples))});
  }
  ASSERT_FALSE(clips.empty()) << kLetters;
  // Directory order is unspecified; sorting keeps failures in the same order on each run.
  std::sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.name < b.name; });

  // One voice says them all: its range comes from the clips.
  std::vector<std::vector<double>> nuclei;
  // The range needs every nucleus first, so classification waits for a second pass over the clips.
  for (const auto& c : clips) nuclei.push_back(c.nucleus);
  const VoiceRange range = voiceRange(nuclei);
  EXPECT_GT(range.high - range.low, 2.0) << "the tones span too little of the voice";

  const std::array<Tone, 4> expected{Tone::Level, Tone::Rising, Tone::Dipping, Tone::Falling};
  // Rows are the taught tone, columns the classified one. The column index is the enum value minus
  // 1, so the printed headings rely on Level, Rising, Dipping and Falling being numbered 1 to 4.
  std::array<std::array<int, 4>, 4> table{};
  std::map<std::string, std::string> unclear;
  for (const auto& c : clips) {
    const Contour contour = classifyContour(c.nucleus, range);
    const Tone want = expected[c.tone - 1];
    // An unknown contour has no column, so it is listed separately; it still fails the expectation
    // below.
    if (contour.tone == Tone::Unknown)
      unclear[c.name] = describe(contour);
    else
      ++table[c.tone - 1][int(contour.tone) - 1];
    EXPECT_EQ(contour.tone, want) << c.name << " should be " << toneName(want) << ", is " << toneName(contour.tone)
                                  << ": " << describe(contour);
  }

  std::ostringstream out;
  char line[160];
  std::snprintf(line, sizeof line, "%zu toned clips, voice range %.1f to %.1f semitones over 100 Hz\n", clips.size(),
                range.low, range.high);
  out << line;
  std::snprintf(line, sizeof line, "%-10s %8s %8s %8s %8s\n", "tone", "level", "rising", "dipping", "falling");
  out << line;
  for (int t = 0; t < 4; ++t) {
    std::snprintf(line, sizeof line, "%d %-8s %8d %8d %8d %8d\n", t + 1, toneName(expected[t]), table[t][0],
                  table[t][1], table[t][2], table[t][3]);
    out << line;
  }
  for (const auto& [name, contour] : unclear) out << "unclear: " << name << ": " << contour << "\n";
  std::cout << out.str();
  // Also stores the table in the test's XML report, when one is written.
  RecordProperty("confusion", out.str());
}

}  // namespace
