/*
 * Plays a generated tone through the mixer on SDL's dummy driver, then repeats the attempt with a
 * driver that does not exist. The driver name travels through an environment variable, so an
 * AudioDriver has to be constructed before the Mixer. The tests hold the mixer to its handles:
 * non-negative for a playing sound, -1 for one that could not start, and not valid for a later
 * sound on the same channel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Ten seconds of a 440 Hz tone as a 16-bit mono WAV.
AudioClip toneClip() {
  // 220500 frames of two bytes, so the data part is 441000 bytes. The header sizes have to agree
  // with that.
  const uint32_t rate = 22050, frames = rate * 10;
  AudioClip clip;
  clip.name = "tone";
  clip.length = 10;
  auto& b = clip.bytes;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF"), put(36 + frames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(rate, 4),
      put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i)
    put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
  return clip;
}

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

}  // namespace
}  // namespace engine
