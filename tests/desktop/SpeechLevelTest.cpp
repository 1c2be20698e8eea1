// The recorder's level heard through the desktop host from generated recordings: speech over
// the room passes the read-aloud check, the room's noises alone do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/Recordings.h"
#include "engine/core/World.h"
#include "engine/platform/Parse.h"
#include "engine/platform/TempFolder.h"
#include "host/desktop/DesktopHost.h"
#include "host/voice/SpeechLevel.h"

namespace host {
namespace {

using namespace host::test;

constexpr double kLength = 5.0;     // the read-aloud window
constexpr double kSpeechAt = 0.6;   // the child starts after the panel shows
constexpr double kSpeechRms = 0.1;  // -20 dB of full scale while speaking

class Ear : public engine::Component {
 public:
  std::vector<double> levels;
  // A report that doesn't parse is kept as -1, so it still counts as a report but can't pass for a
  // loud one.
  void voiceCallback(std::string level) { levels.push_back(engine::parseDouble(level).value_or(-1)); }
};

// The reports of one recording played to the desktop host's recorder as its microphone.
std::vector<double> heard(const Sound& recording) {
  // Declared before the world so that the folder holding the microphone file and the world's data
  // outlives it.
  engine::test::TempFolder tmp;
  writeWav(tmp / "mic.wav", recording);
  DesktopHost::Options options;
  options.micFile = tmp / "mic.wav";
  engine::World world{engine::World::Options{PINYIN_ASSETS_DIR, tmp.path()}};
  world.registry().add<Ear>("test.Ear").method("voiceCallback", &Ear::voiceCallback);
  world.setHost(std::make_unique<DesktopHost>(options));
  Ear* ear = world.createObject("Recorder")->addComponent<Ear>();
  // Names the object created above, whose Ear component then gets the voiceCallback reports while
  // the world advances.
  world.host().call("androidRecorderStart", {"Recorder"});
  world.advance(kLength);
  return ear->levels;
}

// Uses the active level, so the pauses between syllables don't raise the gain.
Sound atSpeechLevel(Sound s) { return scaled(std::move(s), kSpeechRms / activeRms(s)); }

struct Speaker {
  std::string name;
  Sound speech;
};

std::vector<Speaker> speakers() {
  return {{"woman a1 a1 a1", atSpeechLevel(speak("cmn-latn-pinyin+f3", "a1 a1 a1", 55, 140))},
          {"child ma1 ma3 ba4", atSpeechLevel(speak("cmn-latn-pinyin+f5", "ma1 ma3 ba4", 95, 120))}};
}

TEST(SpeechLevel, SpeechOverTheRoomPassesAndTheRoomAloneDoesNot) {
  struct Noise {
    std::string name;
    Sound sound;
  };
  const std::vector<Noise> noises{{"white", noise("white", kLength)},
                                  {"pink", noise("pink", kLength)},
                                  {"babble", babble(kLength)},
                                  {"hum", hum(kLength)}};
  // Either is for cases where both outcomes are acceptable: they are run and listed in the table,
  // but only their report count is checked.
  enum class Want { Pass, Fail, Either };
  struct Case {
    std::string name;
    Sound recording;
    Want want;
  };
  std::vector<Case> cases;
  // Scales a noise to snr dB below the speech level: 20 dB gives an RMS of 0.01, 10 dB about 0.032
  // and 0 dB the speech's own 0.1. The noise must not be silent, since its RMS is the divisor.
  auto noiseAt = [](const Sound& n, double snr) { return scaled(n, kSpeechRms * std::pow(10, -snr / 20) / rms(n)); };
  for (const Speaker& s : speakers()) {
    Sound clean(static_cast<size_t>(kLength * kRecordingRate));
    mixInto(clean, s.speech, kSpeechAt);
    cases.push_back({s.name + ", quiet room", clean, Want::Pass});
    for (const Noise& n : noises)
      for (double snr : {20.0, 10.0, 0.0}) {
        // A scaled copy, so the shared noise stays untouched for the next ratio and speaker.
        Sound r = noiseAt(n.sound, snr);
        mixInto(r, s.speech, kSpeechAt);
        char name[120];
        std::snprintf(name, sizeof name, "%s, %s %.0f dB", s.name.c_str(), n.name.c_str(), snr);
        cases.push_back({name, r, snr >= 10 ? Want::Pass : Want::Either});
      }
  }
  // Speaking already while the room is measured.
  Sound early = noiseAt(noises[1].sound, 20);
  // At 0.05 s the speech begins inside the 0.3 s in which the level measures the room, unlike the
  // cases above, which wait until 0.6 s.
  mixInto(early, speakers()[1].speech, 0.05);
  cases.push_back({"child from the start, pink 20 dB", early, Want::Pass});
  // Speaking through the whole room measure: the room counts as quiet until a pause.
  Sound through = noiseAt(noises[1].sound, 20);
  mixInto(through, atSpeechLevel(speak("cmn-latn-pinyin", "a1 o1 e1 i1 u1", 50, 175)), 0);
  // The second phrase, at 2 s, gives the level something to report after it has had a chance to
  // hear a pause.
  mixInto(through, speakers()[0].speech, 2.0);
  cases.push_back({"woman from the first sample and again, pink 20 dB", through, Want::Pass});
  // The room alone, as loud as the speech.
  cases.push_back({"silence", Sound(static_cast<size_t>(kLength * kRecordingRate)), Want::Fail});
  // At 0 dB the noise has the RMS of the speech, so a level that followed loudness alone would not
  // tell them apart.
  for (const Noise& n : noises) cases.push_back({n.name + " alone", noiseAt(n.sound, 0), Want::Fail});
  cases.push_back({"claps", claps(kLength), Want::Fail});
  cases.push_back({"taps", taps(kLength), Want::Fail});
  Sound clapsInRoom = noiseAt(noises[1].sound, 20);
  mixInto(clapsInRoom, claps(kLength), 0);
  cases.push_back({"claps, pink room", clapsInRoom, Want::Fail});

  std::ostringstream table;
  table << "case | loudest report | reports > 60 | read-aloud\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> levels = heard(c.recording);
    // Five seconds at ten reports a second makes 50, with one allowed to be missing at the end. It
    // also guarantees that max_element below has something to point at.
    ASSERT_GE(levels.size(), 49u);
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const auto loud = std::count_if(levels.begin(), levels.end(), [](double l) { return l > 60; });
    // The check passes on five reports over 60; lesson a asks for the loudest over 70 too.
    const bool pass = loud >= 5 && loudest > 70;
    char row[160];
    std::snprintf(row, sizeof row, "%s | %.2f | %ld | %s\n", c.name.c_str(), loudest, long(loud),
                  pass ? "pass" : "fail");
    table << row;
    if (c.want == Want::Pass) {
      EXPECT_TRUE(pass);
      EXPECT_GE(loudest, 70);
      EXPECT_LE(loudest, 90);
    }
    if (c.want == Want::Fail) {
      // Stricter than failing the check: noise has to stay well under the 60 that counts as loud,
      // so a small drift shows up here before it could let noise pass.
      EXPECT_LT(loudest, 40);
    }
  }
  std::cout << table.str();
  // Also stored in the test's result report, so the figures can be compared between runs without
  // the console output.
  RecordProperty("levels", table.str());
}

// Feeds the level directly, without a host, in pieces cut around the end of the room measure. At
// 22050 Hz that measure is 6615 samples, or three report blocks of 2205.
TEST(SpeechLevel, ReportsEveryTenthOfASecondOnceTheRoomIsMeasured) {
  const Sound speech = speakers()[0].speech;
  std::vector<int16_t> pcm;
  for (float v : speech) pcm.push_back(static_cast<int16_t>(std::lround(v * 32767)));
  SpeechLevel level(kRecordingRate);
  std::vector<double> reports;
  const size_t roomSamples = static_cast<size_t>(0.3 * kRecordingRate);
  // One sample short of the room measure, so nothing may come out yet; the single sample pushed
  // next releases all three held blocks at once.
  level.push(std::span<const int16_t>(pcm).first(roomSamples - 1), reports);
  EXPECT_TRUE(reports.empty()) << "the room is still being measured";
  level.push(std::span<const int16_t>(pcm).subspan(roomSamples - 1, 1), reports);
  EXPECT_EQ(reports.size(), 3u);
  level.push(std::span<const int16_t>(pcm).subspan(roomSamples), reports);
  // Counts the reports of all three pushes together; a last block of fewer than 2205 samples gives
  // none.
  EXPECT_EQ(reports.size(), pcm.size() / (kRecordingRate / 10));
  // Starting again hears the same recording the same way.
  std::vector<double> again;
  level.restart();
  // Pushed in one piece this time, so equality also shows that the reports don't depend on how the
  // samples were split.
  level.push(pcm, again);
  EXPECT_EQ(again, reports);
}

}  // namespace
}  // namespace host
