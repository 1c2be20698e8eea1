#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// A tone as a 16-bit mono WAV.
AudioClip tone(const char* name, double hz, double amplitude, double seconds, uint32_t rate = 44100) {
  const auto frames = static_cast<uint32_t>(std::lround(rate * seconds));
  AudioClip clip;
  clip.name = name;
  clip.length = seconds;
  auto& b = clip.bytes;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF"), put(36 + frames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(rate, 4),
      put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i)
    put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(amplitude * std::sin(i * 2 * M_PI * hz / rate)))), 2);
  return clip;
}

AudioClip toneClip() { return tone("tone", 440, 8000, 10, 22050); }

// SDL reads the driver name when the audio subsystem starts.
struct AudioDriver {
  // Changes the environment for the lifetime of the object; declared before the mixer, it is also
  // destroyed after it.
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(Mixer, VoicesPlayPauseAndStopOnTheDummyDevice) {
  AudioDriver driver("dummy");
  Mixer mixer;
  ASSERT_TRUE(mixer.hasDevice());
  AudioClip tone = toneClip();
  int a = mixer.play(tone, 0.5f);
  ASSERT_GE(a, 0);
  EXPECT_TRUE(mixer.isPlaying(a));
  mixer.pause(a);
  EXPECT_TRUE(mixer.isPaused(a));
  mixer.resume(a);
  EXPECT_FALSE(mixer.isPaused(a));
  mixer.setVolume(a, 1);
  mixer.stop(a);
  EXPECT_FALSE(mixer.isPlaying(a));

  // A stale handle does not reach the sound that reuses its channel.
  int b = mixer.play(tone, 1, true);
  ASSERT_GE(b, 0);
  // The handle must differ even when the channel is the same, or stopping the old sound would cut
  // off the new one.
  EXPECT_NE(a, b);
  mixer.stop(a);
  mixer.pause(a);
  EXPECT_TRUE(mixer.isPlaying(b));
  EXPECT_FALSE(mixer.isPaused(b));

  AudioClip junk;
  // Too short to hold a header, so decoding fails and no channel is taken.
  junk.bytes = {1, 2, 3, 4};
  EXPECT_EQ(mixer.play(junk), -1);
  EXPECT_EQ(mixer.play(AudioClip{}), -1) << "a length-only clip has nothing to play";
}

TEST(Mixer, NoDeviceMeansSilenceAndOneLogLine) {
  AudioDriver driver("no-such-driver");
  // Captures from before the mixer exists, since the line is logged while it is constructed.
  LogCapture log;
  Mixer mixer;
  EXPECT_FALSE(mixer.hasDevice());
  EXPECT_EQ(log.count("no audio device"), 1u);
  AudioClip tone = toneClip();
  int v = mixer.play(tone);
  EXPECT_EQ(v, -1);
  // Callers may pass the -1 of a failed play straight back without checking it.
  mixer.stop(v);
  EXPECT_FALSE(mixer.isPlaying(0));
  // Still one line after play and stop: the missing device is reported once, not with each sound.
  EXPECT_EQ(log.lines().size(), 1u);
}

// What the mixer sends to the device: SDL's disk driver writes the device's 16-bit stereo output
// to a file, at the pace of real time. Set up before the Mixer opens.
class Recording {
 public:
  static constexpr size_t kRate = 44100;
  Recording()
      : file_(std::filesystem::temp_directory_path() /
              ("mixer-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw")) {
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  ~Recording() {
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ec;
    std::filesystem::remove(file_, ec);
  }
  size_t frames() const {
    std::error_code ec;
    auto size = std::filesystem::file_size(file_, ec);
    return ec ? 0 : size / 4;
  }
  // Waits until the device has taken `frames` frames; false after a generous bound.
  bool waitFor(size_t frames) const {
    auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (this->frames() < frames) {
      if (std::chrono::steady_clock::now() > bound) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Interleaved stereo samples; read once the mixer is closed.
  std::vector<int16_t> samples() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }

 private:
  AudioDriver driver_{"disk"};
  std::filesystem::path file_;
};

size_t seconds(double s) { return static_cast<size_t>(s * Recording::kRate); }

// Over frames [from, to) of interleaved stereo.
double rmsDb(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i) sum += double(s[i]) * s[i];
  return 10 * std::log10(sum / double(2 * (to - from)) / (32768.0 * 32768.0));
}
int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int p = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

Mixer::Role roleByName(const AudioClip& clip, bool) {
  if (clip.name == "music") return Mixer::Role::music;
  return clip.name == "speech" ? Mixer::Role::speech : Mixer::Role::effect;
}

TEST(Mixer, LoudVoicesTogetherAreLimitedBelowFullScale) {
  Recording rec;
  size_t start = 0;
  {
    Mixer mixer;
    ASSERT_TRUE(mixer.hasDevice());
    mixer.setRoleOf(roleByName);
    // Four near-full-scale tones over looping music: their sum is several times full scale.
    std::vector<AudioClip> clips = {tone("a", 440, 30000, 1), tone("b", 554, 30000, 1), tone("c", 659, 30000, 1),
                                    tone("d", 880, 30000, 1), tone("music", 220, 30000, 0.25)};
    start = rec.frames();
    for (auto& c : clips) ASSERT_GE(mixer.play(c, 1, c.name == "music"), 0);
    ASSERT_TRUE(rec.waitFor(start + seconds(1.3)));
  }
  auto s = rec.samples();
  ASSERT_GE(s.size(), 2 * (start + seconds(1.3)));
  EXPECT_LT(peak(s, 0, s.size() / 2), 32767) << "no sample reaches full scale";
  int loud = peak(s, start + seconds(0.1), start + seconds(0.9));
  EXPECT_GT(20 * std::log10(loud / 32768.0), -3) << "limited, not silenced: peak " << loud;
}

TEST(Mixer, MusicKeepsItsLevelAndDucksUnderSpeech) {
  Recording rec;
  size_t musicStart = 0, speechStart = 0;
  {
    Mixer mixer;
    ASSERT_TRUE(mixer.hasDevice());
    mixer.setRoleOf(roleByName);
    // A short loop (a whole number of periods); silent effect and speech, so what is heard is
    // the music alone: ducking follows roles, not loudness.
    AudioClip music = tone("music", 220, 8000, 0.25), effect = tone("effect", 0, 0, 1.5),
              speech = tone("speech", 0, 0, 1);
    musicStart = rec.frames();
    ASSERT_GE(mixer.play(music, 0.5f, true), 0);
    ASSERT_GE(mixer.play(effect), 0);
    ASSERT_TRUE(rec.waitFor(musicStart + seconds(0.8)));
    speechStart = rec.frames();
    int v = mixer.play(speech);
    ASSERT_GE(v, 0);
    ASSERT_TRUE(rec.waitFor(speechStart + seconds(2.2)));
    EXPECT_FALSE(mixer.isPlaying(v));
  }
  auto s = rec.samples();
  ASSERT_GE(s.size(), 2 * (speechStart + seconds(2.2)));
  double alone = rmsDb(s, musicStart + seconds(0.2), speechStart - seconds(0.05));
  double under = rmsDb(s, speechStart + seconds(0.3), speechStart + seconds(0.95));
  double after = rmsDb(s, speechStart + seconds(1.8), speechStart + seconds(2.15));
  // A sine of amplitude 4000 (8000 at volume 0.5), as it was before any limiter.
  double expected = 20 * std::log10(4000 / std::sqrt(2.0) / 32768);
  EXPECT_NEAR(alone, expected, 0.5) << "a single moderate voice keeps its level";
  EXPECT_NEAR(under - alone, -8, 2) << "music under speech";
  EXPECT_NEAR(after, alone, 1) << "music back after speech";
}

}  // namespace
}  // namespace engine
