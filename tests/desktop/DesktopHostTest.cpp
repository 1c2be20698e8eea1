/*
 * Drives the desktop host the way the game does: a command goes in by name through call(), world
 * time is advanced, and the effect is read from listener components, the log, the current toast, a
 * rendered frame or a file. HostWorld joins a world, its data folder and the host. Answers from
 * the host arrive on a named object through methods in the world's registry, so these are
 * registered before any listener is created. The world owns the host; the tests keep a plain
 * pointer that is valid until the host is replaced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/SoftwareRenderer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/VoiceLevel.h"

namespace host {
namespace {

using engine::World;

// Stands in for the game objects that the host reports to. The host reaches these methods by their
// registered names, so the spelling matters.
class Listener : public engine::Component {
 public:
  std::vector<double> levels;
  int permissions = 0;
  void voiceCallback(std::string level) {
    auto v = engine::parseDouble(level);
    // On text that is not a number this returns at once, so `*v` is never read empty and no level
    // is stored.
    ASSERT_TRUE(v) << level;
    levels.push_back(*v);
  }
  void TostarRecoder() { ++permissions; }
};

// Builds a mono 16-bit PCM WAV file in memory. With no samples it is just the 44-byte header.
std::vector<uint8_t> wav16(uint32_t rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires: 16000 (0x3E80) in four bytes becomes 80 3E 00 00.
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header plus the
  // data. Three seconds at 16000 Hz give 96000 bytes of data and a size of 96036.
  tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(rate, 4),
      put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(data, 4);
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  return b;
}

struct HostWorld {
  // Declared before the world, so the folder exists before the world opens it and is removed only
  // after the world is gone.
  engine::test::TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
  DesktopHost* host = nullptr;

  explicit HostWorld(DesktopHost::Options options = {}) {
    world.registry()
        .add<Listener>("test.Listener")
        .method("voiceCallback", &Listener::voiceCallback)
        .method("TostarRecoder", &Listener::TostarRecoder);
    auto h = std::make_unique<DesktopHost>(std::move(options));
    host = h.get();
    world.setHost(std::move(h));
  }
  Listener* listener(const std::string& name) { return world.createObject(name)->addComponent<Listener>(); }
};

size_t above(const std::vector<double>& levels, double threshold) {
  size_t n = 0;
  // Strictly above: a threshold of 0 counts every report that isn't silent.
  for (double l : levels) n += l > threshold;
  return n;
}

// The level is 20 * log10 of the largest absolute sample: 1000 gives 60. Peaks of 0 and 1 and an
// empty block all give 0. -32768 is included because its absolute value does not fit in 16 bits.
TEST(VoiceLevel, PeakOnTheDecibelLikeScale) {
  struct Case {
    std::vector<int16_t> samples;
    double level;
  } cases[] = {
      {{}, 0}, {{0, 0, 0}, 0}, {{1}, 0}, {{-1000, 10}, 60}, {{3, -32768, 7}, 90.309}, {{32767}, 90.309},
  };
  for (const Case& c : cases) EXPECT_NEAR(voiceLevel(c.samples), c.level, 0.001) << c.samples.size();
  // Blocks of two: {0, 10} gives 20 and {100, 1000} gives 60. The leftover 5 fills no block and is
  // dropped.
  EXPECT_EQ(voiceLevels(std::vector<int16_t>{0, 10, 100, 1000, 5}, 2), (std::vector<double>{20, 60}));
  EXPECT_EQ(formatVoiceLevel(67.254), "67.25");
  EXPECT_EQ(formatVoiceLevel(0), "0.00");
}

TEST(DesktopHost, MicFileFeedsVoiceReportsInRealTime) {
  engine::test::TempFolder tmp;
  auto speech = tmp / "vowels.wav";
  std::string cmd = "espeak-ng -v cmn-latn-pinyin -w '" + speech.string() + "' 'a1 o1 e1 i1 u1'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "needs the espeak-ng package";
  auto silent = tmp / "silence.wav";
  ASSERT_TRUE(engine::files::writeAtomic(silent, wav16(16000, std::vector<int16_t>(16000 * 3, 0))));

  struct Case {
    std::filesystem::path file;
    size_t minLoud, maxLoud;
  } cases[] = {{speech, 5, 50}, {silent, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    DesktopHost::Options options;
    options.micFile = c.file;
    HostWorld w(options);
    Listener* ear = w.listener("Recorder");
    w.host->call("androidRecorderStart", {"Recorder"});
    w.world.advance(5.0);
    // Ten reports a second of audio; the clock starts on the first frame after the call.
    EXPECT_GE(ear->levels.size(), 49u);
    EXPECT_LE(ear->levels.size(), 50u);
    size_t loud = above(ear->levels, 60);
    EXPECT_GE(loud, c.minLoud);
    EXPECT_LE(loud, c.maxLoud);
    // The silent file lasts 3 seconds, so its last 20 or so reports come from after its end and
    // must read 0 as well.
    if (c.maxLoud == 0) {
      EXPECT_EQ(above(ear->levels, 0), 0u) << "silence reads 0";
    }
    // After the file ends the feed is silent.
    EXPECT_EQ(ear->levels.back(), 0);

    w.host->call("androidRecorderPause", {});
    EXPECT_FALSE(w.host->recording());
    size_t before = ear->levels.size();
    w.world.advance(1.0);
    EXPECT_EQ(ear->levels.size(), before) << "paused";

    // Starting again rewinds the file: the same reports again.
    std::vector<double> first = ear->levels;
    ear->levels.clear();
    w.host->call("androidRecorderStart", {"Recorder"});
    w.world.advance(1.5);
    ASSERT_GE(ear->levels.size(), 14u);
    // 1.5 seconds give 14 or 15 reports, so only that many of the first run are compared. Exact
    // equality holds because the same samples produce the same text.
    EXPECT_EQ(ear->levels, std::vector<double>(first.begin(), first.begin() + static_cast<long>(ear->levels.size())));
  }
}

TEST(DesktopHost, WithoutAMicrophoneTheRecorderLogsAndStaysQuiet) {
  // SDL takes its audio driver from this variable; an unknown name makes opening the microphone
  // fail on any machine. It is unset again below so that later tests don't inherit it.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  HostWorld w;
  Listener* ear = w.listener("Recorder");
  w.host->call("androidRecorderStart", {"Recorder"});
  w.world.advance(0.5);
  unsetenv("SDL_AUDIODRIVER");
  // One message for the failed start, not one per frame of the half second.
  EXPECT_EQ(log.count("no microphone"), 1u);
  EXPECT_TRUE(ear->levels.empty());
  w.host->call("androidRecorderPause", {});
  EXPECT_FALSE(w.host->recording());
}

TEST(DesktopHost, PermissionIsAnsweredAtOnceToTheMicrophonePanel) {
  struct Case {
    std::string target;
  } cases[] = {{"Micro"}, {"MicPanel"}};
  for (const Case& c : cases) {
    DesktopHost::Options options;
    options.permissionTarget = c.target;
    HostWorld w(options);
    Listener* panel = w.listener(c.target);
    // A second listener with the same method shows that the answer goes to the named target alone.
    Listener* other = w.listener("Other");
    EXPECT_TRUE(w.host->available());
    w.host->call("initPermission", {});
    w.world.step(1.0f / 64);
    EXPECT_EQ(panel->permissions, 1) << c.target;
    EXPECT_EQ(other->permissions, 0);
  }
}

TEST(DesktopHost, ToastsShowInOrderForTwoSecondsOverTheFrame) {
  HostWorld w;
  w.host->call("showAndroidToast", {"第一"});
  w.host->call("showAndroidToast", {"second"});
  EXPECT_EQ(w.host->currentToast(), std::nullopt) << "appears with the next frame";
  struct Step {
    double advance;
    std::optional<std::string> shown;
  } steps[] = {{1.0 / 64, "第一"}, {1.9, "第一"}, {0.2, "second"}, {1.75, "second"}, {0.2, std::nullopt}};
  // The first toast appears at about 0.02 s and is still there at 1.92. At 2.12 the second has
  // taken over; it remains at 3.87 and is gone at 4.07.
  for (const Step& s : steps) {
    w.world.advance(s.advance);
    EXPECT_EQ(w.host->currentToast(), s.shown) << w.world.time().realtime();
  }

  auto renderer = std::make_unique<engine::SoftwareRenderer>();
  w.host->attach(*renderer);
  // Kept as a copy, since the same renderer draws again below.
  engine::PixelImage blank = renderer->render(w.world, 960, 540);
  w.host->call("showAndroidToast", {"请再说一遍 ǎ"});
  w.world.step(1.0f / 64);
  const engine::PixelImage& shown = renderer->render(w.world, 960, 540);
  size_t changed = 0;
  // Four bytes make a pixel; comparing the first of each counts pixels whose red value changed.
  for (size_t i = 0; i < shown.rgba.size(); i += 4) changed += shown.rgba[i] != blank.rgba[i];
  EXPECT_GT(changed, 1000u);
  // Bottom centre only: the top half is untouched.
  EXPECT_TRUE(std::equal(shown.rgba.begin(), shown.rgba.begin() + 960 * 270 * 4, blank.rgba.begin()));

  w.world.setHost(nullptr);  // the host goes first; the renderer stays
  // The toast has been up for one frame only, so it is missing here because the host is gone, not
  // because its time ran out. w.host must not be used any more.
  EXPECT_EQ(renderer->render(w.world, 960, 540).rgba, blank.rgba);
}

TEST(DesktopHost, CallsWithoutADesktopCounterpartLog) {
  HostWorld w;
  // Created after the world, so startup messages are not captured.
  engine::LogCapture log;
  struct Case {
    std::string method;
    std::string logged;
  } cases[] = {{"installApk", "installing is not possible on this platform"},
               {"checkUpdate", "checkUpdate"},
               {"somethingElse", "not handled"}};
  for (const Case& c : cases) {
    log.clear();
    w.host->call(c.method, {"x"});
    EXPECT_TRUE(log.contains(c.logged)) << c.method;
  }
}

// The page opens in the user's browser: SDL hands the address to xdg-open, here a stand-in found
// first on PATH that writes down what it was given.
TEST(DesktopHost, OpenUrlHandsThePageToTheBrowser) {
  engine::test::TempFolder bin;
  const auto opened = bin / "opened";
  // The script writes to a .part file and then renames it, so `opened` appears only when complete
  // and the loop below can't read half an address.
  ASSERT_TRUE(engine::files::writeAtomic(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() +
                                                               ".part' && mv '" + opened.string() + ".part' '" +
                                                               opened.string() + "'\n"));
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate what getenv returned.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);

  HostWorld w;
  engine::LogCapture log;
  w.host->call("openURL", {"http://127.0.0.1:8765/pages/privacy.html?a=1&b=2"});
  // The browser starts on its own; wait for it to have run.
  for (int i = 0; i < 1000 && !engine::files::exists(opened); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Restored only after the wait, since the script is looked up through PATH when the browser is
  // started.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(engine::files::readText(opened), "http://127.0.0.1:8765/pages/privacy.html?a=1&b=2");
  EXPECT_FALSE(log.contains("not handled"));
  EXPECT_FALSE(log.contains("cannot open"));
}

}  // namespace
}  // namespace host
