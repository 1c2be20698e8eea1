// --mic-file with --script: the scripted host's recorder plays a WAV through the desktop host's
// level code, at the pace of the world's game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Parse.h"
#include "engine/platform/TempFolder.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/VoiceLevel.h"
#include "host/scripted/ScriptedHost.h"
#include "host/voice/SpeechLevel.h"

namespace host {
namespace {

class Ear : public engine::Component {
 public:
  std::vector<std::string> reports;
  void voiceCallback(std::string level) { reports.push_back(level); }
};

std::vector<uint8_t> wav16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(channels, 2), put(rate, 4),
      put(rate * 2 * channels, 4), put(2 * channels, 2), put(16, 2), tag("data"), put(data, 4);
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  return b;
}

// A voice: 0.8 s rising from quiet to loud, then 0.4 s of silence.
std::vector<int16_t> voice(uint32_t rate) {
  std::vector<int16_t> s;
  for (uint32_t i = 0; i < rate * 8 / 10; ++i) {
    int amp = 200 + static_cast<int>(25000.0 * i / (rate * 8 / 10));
    s.push_back(static_cast<int16_t>((i / 20) % 2 ? amp : -amp));
  }
  s.resize(s.size() + rate * 4 / 10, 0);
  return s;
}

template <typename Host>
struct HostWorld {
  engine::test::TempFolder data;
  engine::World world{engine::World::Options{PINYIN_ASSETS_DIR, data.path()}};
  Host* host = nullptr;
  Ear* ear = nullptr;

  explicit HostWorld(std::unique_ptr<Host> h) {
    world.registry().add<Ear>("test.Ear").method("voiceCallback", &Ear::voiceCallback);
    host = h.get();
    world.setHost(std::move(h));
    ear = world.createObject("mySdk")->addComponent<Ear>();
  }
};

TEST(ScriptedHost, MicFilePlaysThroughTheDesktopLevelCodeAtGameTimePace) {
  engine::test::TempFolder tmp;
  const uint32_t rate = 16000;
  auto file = tmp / "voice.wav";
  ASSERT_TRUE(engine::files::writeAtomic(file, wav16(rate, 1, voice(rate))));

  auto scripted = std::make_unique<ScriptedHost>();
  std::string error;
  ASSERT_TRUE(scripted->setMicFile(file, &error)) << error;
  HostWorld<ScriptedHost> s(std::move(scripted));
  // Nothing before the recorder starts.
  s.world.advance(0.5, 1.0f / 60);
  EXPECT_TRUE(s.ear->reports.empty());
  s.host->call("androidRecorderStart", {"mySdk"});
  EXPECT_TRUE(s.host->recording());
  s.world.advance(2.0, 1.0f / 60);
  // Ten reports a second of game time, from the file's start: the file, then silence.
  ASSERT_GE(s.ear->reports.size(), 19u);
  EXPECT_LE(s.ear->reports.size(), 20u);
  std::vector<double> expected = voiceLevels(voice(rate), reportBlock(rate));
  for (size_t i = 0; i < s.ear->reports.size(); ++i) {
    double want = i < expected.size() ? expected[i] : 0.0;
    EXPECT_EQ(s.ear->reports[i], formatVoiceLevel(want)) << i;
  }
  EXPECT_EQ(s.ear->reports.back(), "0.00");

  // The same file in the desktop host is heard through the speech level instead, at the same
  // pace (its clock is real time; here the world's unscaled and game time agree).
  DesktopHost::Options options;
  options.micFile = file;
  HostWorld<DesktopHost> d(std::make_unique<DesktopHost>(options));
  d.host->call("androidRecorderStart", {"mySdk"});
  d.world.advance(2.0, 1.0f / 60);
  std::vector<int16_t> heard = voice(rate);
  heard.resize(rate * 2, 0);
  std::vector<double> speech;
  SpeechLevel(static_cast<int>(rate)).push(heard, speech);
  size_t n = std::min(d.ear->reports.size(), speech.size());
  ASSERT_GE(n, 19u);
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(d.ear->reports[i], formatVoiceLevel(speech[i])) << i;

  // Game-time pace: while the game's time stands still, nothing is heard.
  s.ear->reports.clear();
  s.host->call("androidRecorderPause", {});
  EXPECT_FALSE(s.host->recording());
  s.world.advance(1.0, 1.0f / 60);
  EXPECT_TRUE(s.ear->reports.empty()) << "paused";
  s.host->call("androidRecorderStart", {"mySdk"});
  s.world.time().setTimeScale(0);
  s.world.advance(1.0, 1.0f / 60);
  EXPECT_TRUE(s.ear->reports.empty()) << "the game's time stood still";
  s.world.time().setTimeScale(1);
  s.world.advance(0.55, 1.0f / 60);
  // Started again: the file from its start.
  ASSERT_GE(s.ear->reports.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.ear->reports[i], formatVoiceLevel(expected[i])) << i;
}

TEST(ScriptedHost, MicFileStereoTakesTheLoudestChannelAndBadFilesAreRefused) {
  engine::test::TempFolder tmp;
  auto stereo = tmp / "stereo.wav";
  // Left quiet, right loud, for 0.2 s at 8 kHz.
  std::vector<int16_t> frames;
  for (int i = 0; i < 1600; ++i) frames.insert(frames.end(), {int16_t(10), int16_t(i % 2 ? -20000 : 20000)});
  ASSERT_TRUE(engine::files::writeAtomic(stereo, wav16(8000, 2, frames)));
  auto h = std::make_unique<ScriptedHost>();
  ASSERT_TRUE(h->setMicFile(stereo));
  HostWorld<ScriptedHost> s(std::move(h));
  s.host->call("androidRecorderStart", {"mySdk"});
  s.world.advance(0.2, 1.0f / 60);
  ASSERT_GE(s.ear->reports.size(), 1u);
  EXPECT_EQ(s.ear->reports[0], formatVoiceLevel(voiceLevel(std::vector<int16_t>{20000})));

  auto bad = tmp / "bad.wav";
  ASSERT_TRUE(engine::files::writeAtomic(bad, std::vector<uint8_t>{'n', 'o', 'p', 'e'}));
  ScriptedHost other;
  std::string error;
  EXPECT_FALSE(other.setMicFile(bad, &error));
  EXPECT_NE(error.find("not a readable WAV"), std::string::npos);
  // Without a file the scripted host's recorder stays silent, as before.
  HostWorld<ScriptedHost> quiet(std::make_unique<ScriptedHost>());
  quiet.host->call("androidRecorderStart", {"mySdk"});
  quiet.world.advance(1.0, 1.0f / 60);
  EXPECT_TRUE(quiet.ear->reports.empty());
  EXPECT_FALSE(quiet.host->recording());
}

}  // namespace
}  // namespace host
