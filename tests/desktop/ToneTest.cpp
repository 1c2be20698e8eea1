// The tone classifier on espeak-ng syllables in the four tones, said by several voices at several
// pitches and speeds, clean and at 10 dB SNR.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/Recordings.h"
#include "host/voice/Tone.h"

namespace host {
namespace {

using namespace host::test;

struct Speaker {
  std::string voice;
  int pitch, speed;
};
const Speaker kSpeakers[] = {{"cmn-latn-pinyin", 50, 140},
                             {"cmn-latn-pinyin+f3", 55, 140},
                             {"cmn-latn-pinyin+m3", 40, 100},
                             {"cmn-latn-pinyin+f5", 95, 170}};  // a child's high, quick voice
const char* const kSyllables[] = {"ma", "yi", "bo"};
// In the order of the pinyin tone digits: index 0 is the syllable with 1, index 3 the one with 4.
// The test builds its text from the index, so the order must not change.
const std::array<Tone, 4> kTones{Tone::Level, Tone::Rising, Tone::Dipping, Tone::Falling};

// Clamps before rounding, since a sample of 1.0 scales to 32768, which int16_t can't hold.
std::vector<int16_t> pcm(const Sound& s) {
  std::vector<int16_t> out;
  for (float v : s) out.push_back(static_cast<int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f))));
  return out;
}

// Tallies answers with a row for the tone said and a column for the tone heard, the fifth column
// being unknown. An unknown answer counts in the total but never as right, so it lowers the share.
struct Matrix {
  std::array<std::array<int, 5>, 4> counts{};
  int right = 0, all = 0;
  void add(int said, Tone heard) {
    // The column index relies on Tone's values starting at 1 and following the order of the
    // table's heading.
    ++counts[static_cast<size_t>(said)][static_cast<size_t>(heard) - 1];
    right += kTones[static_cast<size_t>(said)] == heard;
    ++all;
  }
  double share() const { return all ? double(right) / all : 0; }
  std::string table(const std::string& title) const {
    std::ostringstream out;
    char line[160];
    std::snprintf(line, sizeof line,
                  "%s: %d of %d right (%.1f %%)\nsaid \\ heard  level rising dipping falling unknown\n", title.c_str(),
                  right, all, 100 * share());
    out << line;
    for (size_t t = 0; t < 4; ++t) {
      std::snprintf(line, sizeof line, "%-12s %6d %6d %7d %7d %7d\n", toneName(kTones[t]), counts[t][0], counts[t][1],
                    counts[t][2], counts[t][3], counts[t][4]);
      out << line;
    }
    return out.str();
  }
};

TEST(Tone, SyllablesOfFourTonesAcrossVoicesCleanAndInNoise) {
  const Sound white = noise("white", 1.5), pink = noise("pink", 1.5), talk = babble(1.5);
  struct Noise {
    // Points at the sounds above instead of copying them; they live until the test ends.
    const char* name;
    const Sound* sound;
  } noises[] = {{"white", &white}, {"pink", &pink}, {"babble", &talk}};
  Matrix clean, noisy;
  std::ostringstream misses;
  for (const Speaker& sp : kSpeakers) {
    struct Clip {
      std::string name;
      int tone;
      Sound sound;
      std::vector<double> nucleus;
    };
    std::vector<Clip> clips;
    std::vector<std::vector<double>> nuclei;
    for (const char* syllable : kSyllables)
      for (int t = 0; t < 4; ++t) {
        const std::string text = syllable + std::to_string(t + 1);
        Sound s = speak(sp.voice, text, sp.pitch, sp.speed);
        // Every syllable gets the same active level, so one noise gain gives the same ratio for
        // all of them.
        s = scaled(std::move(s), 0.1 / activeRms(s));
        auto st = nucleusOf(pcm(s), kRecordingRate);
        // Stored as a copy first, because the next statement moves the nucleus into the clip.
        nuclei.push_back(st);
        clips.push_back({sp.voice + " p" + std::to_string(sp.pitch) + " s" + std::to_string(sp.speed) + " " + text, t,
                         std::move(s), std::move(st)});
      }
    // The speaker's range, learned from the clean syllables as an app would over a lesson.
    const VoiceRange range = voiceRange(nuclei);
    for (const Clip& c : clips) {
      const Contour learned = classifyContour(c.nucleus, range);
      clean.add(c.tone, learned.tone);
      if (learned.tone != kTones[static_cast<size_t>(c.tone)])
        misses << c.name << " heard " << toneName(learned.tone) << " on its range: " << describe(learned) << "\n";
      for (const Noise& n : noises) {
        // The noise RMS is 0.1 / 10^0.5, about 0.032, which is 10 dB under the syllable's 0.1.
        Sound mix = scaled(*n.sound, 0.1 * std::pow(10, -10 / 20.0) / rms(*n.sound));
        // The syllable starts 0.3 s in, so the classifier has to find it after a stretch of noise
        // alone.
        mixInto(mix, c.sound, 0.3);
        const std::vector<int16_t> samples = pcm(mix);
        // Starts from the raw samples, so finding the nucleus in noise is tested too; the range is
        // still the one learned from clean speech.
        const Tone heard = classifyTone(samples, kRecordingRate, range);
        noisy.add(c.tone, heard);
        if (heard != kTones[static_cast<size_t>(c.tone)])
          misses << c.name << " in " << n.name << " heard " << toneName(heard) << " on its range\n";
      }
    }
  }
  const std::string report = clean.table("clean") + noisy.table("10 dB SNR (white, pink, babble)");
  std::cout << report << misses.str();
  RecordProperty("confusion", report);
  // Four speakers with twelve syllables make 48 clean answers, so at least 46 must be right. The
  // three noises make 144 noisy ones, of which 0.85 asks for 123.
  EXPECT_GE(clean.share(), 0.95);
  EXPECT_GE(noisy.share(), 0.85);
}

}  // namespace
}  // namespace host
