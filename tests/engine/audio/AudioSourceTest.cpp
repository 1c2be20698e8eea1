// Audio sources on the game clock: clip length, loops, pause and resume, clip changes, hiding,
// one-shots, the real-playback hooks and sources authored in scene files.
#include "engine/audio/AudioSource.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

// Sets only the length and no sound data. The tests below need no more, since a source measures
// its playing against the clip's length on the game clock.
std::shared_ptr<AudioClip> clipOf(double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->length = seconds;
  return c;
}

class AudioSourceClock : public MediaFixture {
 protected:
  // The settings go in while the object is still hidden. With playOnAwake off before make() shows
  // it, the source stays silent until a test calls play().
  AudioSource* makeSource(double seconds, bool loop = false) {
    return make<AudioSource>("Speaker", [&](AudioSource& s) {
      s.playOnAwake = false;
      s.loop = loop;
      s.setClip(clipOf(seconds));
    });
  }
};

TEST_F(AudioSourceClock, PlaysForItsClipsLengthOfGameTimeOrLoops) {
  AudioSource* s = makeSource(0.5);
  AudioSource* looped = makeSource(0.5, true);
  s->play();
  looped->play();
  // One frame short of the clip's end the source still plays. The next step reaches 0.5 s, which
  // ends it and puts its time back to 0.
  advance(0.5 - kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.5 - kFrame);
  step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);
  // The looped source started on the same frame, so it has run 0.75 s in all. One 0.5 s round is
  // taken off, leaving 0.25.
  advance(0.25);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_DOUBLE_EQ(looped->time(), 0.25);
  // Game time scale applies.
  world().time().setTimeScale(0.5);
  // The source had ended, so this starts from 0. At half speed, 0.5 s of frames moves the clip by
  // 0.25 s.
  s->play();
  advance(0.5);
  EXPECT_DOUBLE_EQ(s->time(), 0.25);
}

TEST_F(AudioSourceClock, PlayResumesWhenPausedAndRestartsOtherwiseSetClipStopsAndRewinds) {
  AudioSource* s = makeSource(1);
  s->play();
  advance(0.25);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  advance(0.5);
  EXPECT_DOUBLE_EQ(s->time(), 0.25);
  s->play();  // resumes
  advance(0.25);
  EXPECT_DOUBLE_EQ(s->time(), 0.5);
  s->play();  // playing: starts over
  EXPECT_DOUBLE_EQ(s->time(), 0);
  advance(0.25);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);
  s->play();  // stopped: from the start
  advance(0.25);
  EXPECT_DOUBLE_EQ(s->time(), 0.25);

  // The clip is swapped while the source is playing at 0.25 s. The change neither carries the
  // position over nor starts the new clip.
  s->setClip(clipOf(2));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);
  // Calls pause() on a stopped source and then swaps the clip. No pause may outlast the swap, so
  // the play() below begins a fresh run.
  s->pause();
  s->setClip(clipOf(2));
  EXPECT_FALSE(s->isPaused());
  s->play();
  // 1.5 s is past the end of the first clip (1 s) but inside the 2 s one.
  advance(1.5);
  EXPECT_TRUE(s->isPlaying());  // the new clip's length counts
}

TEST_F(AudioSourceClock, HidingStopsEverythingAndShowingPlaysOnAwake) {
  AudioSource* s = makeSource(1);
  // The object is already on show, so this setting first matters when it is shown again further
  // down. Until then play() has to be called.
  s->playOnAwake = true;
  s->play();
  s->playOneShot(clipOf(1));
  advance(0.25);
  // Both the clip and the one-shot still have 0.75 s to go, so it is the hiding that ends them.
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0u);
  // Playing while hidden is refused with a log line, and it is not remembered for later. The start
  // after setActive(true) comes from playOnAwake, at 0 and not at the earlier 0.25.
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log_.contains("Can not play a disabled audio source"));
  s->object().setActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);
  // Without a clip nothing plays, and nothing fails.
  s->setClip(nullptr);
  s->play();
  s->playOneShot(nullptr);
  step();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceClock, OneShotsOverlapAndReachTheOutputHooks) {
  std::vector<std::string> calls;
  int next = 0;
  // The output is static, so every source shares it. These hooks hold references to the locals
  // calls and next, which is why it must be reset before the test returns.
  AudioSource::setOutput({
      [&](const AudioClip& c, float v, bool loop) {
        calls.push_back("start " + std::to_string(c.length).substr(0, 4) + " " + std::to_string(v).substr(0, 4) +
                        (loop ? " loop" : ""));
        // The number returned names the voice in later hook calls: 0 is the loop, 1 the short
        // one-shot, 2 the longer one.
        return next++;
      },
      [&](int voice) { calls.push_back("stop " + std::to_string(voice)); },
      [&](int voice, bool paused) { calls.push_back((paused ? "pause " : "resume ") + std::to_string(voice)); },
      [&](int voice, float v) {
        calls.push_back("volume " + std::to_string(voice) + " " + std::to_string(v).substr(0, 4));
      },
  });
  AudioSource* s = makeSource(1, true);
  s->play();
  s->playOneShot(clipOf(0.25), 0.5f);
  s->playOneShot(clipOf(0.5));
  EXPECT_EQ(s->oneShotCount(), 2u);
  advance(0.25);
  EXPECT_EQ(s->oneShotCount(), 1u);  // the short one ended by itself
  // Volume is limited to 1. The change is sent to the voices still sounding, 0 and 2, but not to
  // voice 1, which has ended.
  s->setVolume(2);
  EXPECT_FLOAT_EQ(s->volume, 1);
  // Pausing and resuming act on the one-shot as well as on the clip, so each gives two hook calls.
  s->pause();
  s->play();
  // Voice 2 had 0.25 s left and runs out here. Hence stop() below reports voice 0 alone.
  advance(0.25);
  EXPECT_EQ(s->oneShotCount(), 0u);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  AudioSource::setOutput({});
  EXPECT_EQ(calls,
            (std::vector<std::string>{"start 1.00 1.00 loop", "start 0.25 0.50", "start 0.50 1.00", "volume 0 1.00",
                                      "volume 2 1.00", "pause 0", "pause 2", "resume 0", "resume 2", "stop 0"}));
}

TEST_F(AudioSourceClock, ATimeScaleOfZeroHoldsTheRealVoicesUntilTheGameGoesOn) {
  // The game's time stands still (an exit question): what sounds waits with its clock, and a
  // source paused by its script stays paused after.
  std::vector<std::string> calls;
  int next = 0;
  AudioSource::setOutput({
      [&](const AudioClip&, float, bool) { return next++; },
      [&](int voice) { calls.push_back("stop " + std::to_string(voice)); },
      [&](int voice, bool paused) { calls.push_back((paused ? "pause " : "resume ") + std::to_string(voice)); },
      {},
  });
  AudioSource* s = makeSource(2);
  AudioSource* paused = makeSource(2);
  s->play();
  paused->play();
  paused->pause();
  advance(0.5);
  // Drops the "pause 1" sent by the script's own pause, so that what follows shows only what the
  // time scale causes.
  calls.clear();
  world().time().setTimeScale(0);
  advance(1);
  EXPECT_TRUE(s->isPlaying()) << "its state does not change";
  EXPECT_DOUBLE_EQ(s->time(), 0.5);
  // Voice 1 was already paused and gets no second call.
  EXPECT_EQ(calls, (std::vector<std::string>{"pause 0"}));
  paused->unPause();  // a script resuming while the time stands still: still held
  EXPECT_EQ(calls, (std::vector<std::string>{"pause 0"}));
  // Paused by the script again before time goes on, so only voice 0 may resume.
  paused->pause();
  calls.clear();
  world().time().setTimeScale(1);
  step();
  EXPECT_EQ(calls, (std::vector<std::string>{"resume 0"}));
  EXPECT_FALSE(paused->isPlaying());
  advance(0.5);
  // Half a second before the hold, one frame from step() and another half second add up to 1.0 +
  // kFrame. The held second adds nothing.
  EXPECT_NEAR(s->time(), 1.0 + kFrame, 1e-9);
  AudioSource::setOutput({});
}

TEST_F(AudioSourceClock, SourceAuthoredInASceneFilePlaysWhenShown) {
  writeAsset("snd/c.wav", wavBytes(8000, 4000));  // 0.5 s
  writeScene("snd", nlohmann::json::parse(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "snd/c", "volume": 0.5, "loop": false}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "snd/c", "playOnAwake": false}]}
  ]})"));
  world().loadScene("snd");
  step();
  auto* music = world().findObject("Music")->getComponent<AudioSource>();
  auto* quiet = world().findObject("Quiet")->getComponent<AudioSource>();
  ASSERT_TRUE(music && quiet && music->clip);
  EXPECT_DOUBLE_EQ(music->clip->length, 0.5);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  // Starts the source by method name, as a scene's message would. Both sources then end within the
  // 0.5 s that follows.
  world().sendMessage(quiet->object(), "play");
  advance(0.5);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
}

}  // namespace
}  // namespace engine::test
