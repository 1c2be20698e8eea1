// Timeline tracks: every kind sampled on seeks and playback, poses of one object from several
// spans, audio following pause, resume, seeks and stops, and copies driving their own objects.
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

// A 4 s director: the star shows over [1, 2]; the letter moves 0 -> 10 over [1, 2] and 100 -> 200
// over [3, 4]; the voice says its 1 s clip from 0.5.
class TimelineTracks : public MediaFixture {
 protected:
  void SetUp() override {
    writeAsset("snd/v.wav", wavBytes(8000, 8000));
    // The Letter's later span is listed before its earlier one, so poses must follow span times
    // and not track order. It has no end of its own: its keys run from 0 to 1, which puts the end
    // at 4. The Letter rests at x = -1, a value neither curve produces, so a test can tell whether
    // it was ever driven.
    writeScene("t", nlohmann::json::parse(R"({"objects": [{"name": "Step", "children": [
      {"name": "Director", "components": [{"type": "Timeline", "duration": 4, "wrapMode": "none",
        "playOnAwake": false, "tracks": [
          {"type": "activation", "target": {"ref": "Step/Star"}, "start": 1, "end": 2},
          {"type": "animation", "target": {"ref": "Step/Letter"}, "start": 3,
           "clip": {"curves": [{"property": "position.x", "mode": "linear", "keys": [[0, 100], [1, 200]]}]}},
          {"type": "animation", "target": {"ref": "Step/Letter"}, "start": 1, "duration": 1,
           "clip": {"curves": [{"property": "position.x", "mode": "linear", "keys": [[0, 0], [1, 10]]}]}},
          {"type": "audio", "target": {"ref": "Step/Voice"}, "clip": "snd/v", "start": 0.5}]}]},
      {"name": "Star"},
      {"name": "Letter", "transform": {"position": [-1, 0, 0]}},
      {"name": "Voice", "components": [{"type": "AudioSource", "playOnAwake": false}]}]}]})"));
    world().loadScene("t");
    // The scene is built at the end of this frame, so the lookups below must come after it.
    step();
    step_ = world().findObject("Step");
    director_ = step_->find("Director")->getComponent<Timeline>();
    voice_ = step_->find("Voice")->getComponent<AudioSource>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use director_
    // without checking it.
    ASSERT_NE(director_, nullptr);
    ASSERT_EQ(director_->tracks.size(), 4u);
  }
  // Reads through step_, so it reports the first scene's Letter even when a copy exists.
  float letterX() const { return step_->find("Letter")->transform().localPosition().x; }
  bool starShown() const { return step_->find("Star")->activeSelf(); }

  SceneObject* step_ = nullptr;
  Timeline* director_ = nullptr;
  AudioSource* voice_ = nullptr;
};

TEST_F(TimelineTracks, ASeekShowsEveryTrackAtTheNewTime) {
  // The times jump back and forth, so each result must depend on the time alone and not on the
  // previous seek. For example, 3.25 is a quarter into the second span: 100 + 0.25 * 100 = 125.
  // The star counts as shown at both ends of its span, 1 and 2.
  struct Case {
    double t;
    bool star;
    float x;
  } cases[] = {
      {1.5, true, 5},     {0, false, 0},  // not yet begun: the earliest span's first frame
      {2.5, false, 10},                   // between: the finished one's last frame
      {3.25, false, 125}, {4, false, 200}, {0.5, false, 0}, {1, true, 0}, {2, true, 10},
  };
  for (const Case& c : cases) {
    director_->setTime(c.t);
    EXPECT_EQ(starShown(), c.star) << c.t;
    EXPECT_NEAR(letterX(), c.x, 1e-4) << c.t;
  }
  EXPECT_FALSE(voice_->isPlaying()) << "a stopped timeline's seek plays no sound";
}

TEST_F(TimelineTracks, PlaybackDrivesTracksAndAudioFollowsTheTimeline) {
  // No frame runs before the next two checks, so play itself has to sample the tracks.
  director_->play();
  EXPECT_FALSE(starShown()) << "sampled when play starts";
  EXPECT_NEAR(letterX(), 0, 1e-4);
  advance(0.75);
  ASSERT_TRUE(voice_->isPlaying());
  EXPECT_EQ(voice_->clip->path, "snd/v");
  // The clip starts at 0.5 on the timeline, so at 0.75 it should be about 0.25 s in.
  EXPECT_NEAR(voice_->time(), 0.25, 1.0 / 32);
  director_->pause();
  EXPECT_TRUE(voice_->isPaused());
  advance(0.5);
  EXPECT_NEAR(director_->time(), 0.75, 1e-9);
  director_->play();
  EXPECT_TRUE(voice_->isPlaying());
  advance(0.75);  // 1.5
  EXPECT_TRUE(starShown());
  // The letter moves 10 units per second here, so 0.2 allows a timing difference of 0.02 s.
  EXPECT_NEAR(letterX(), 5, 0.2);
  director_->setTime(1.25);
  // 1.25 on the timeline less the span's start of 0.5 gives 0.75 in the clip.
  EXPECT_NEAR(voice_->time(), 0.75, 1e-9) << "a seek moves the sound with it";
  EXPECT_NEAR(letterX(), 2.5, 1e-4);
  director_->setTime(2.25);
  EXPECT_FALSE(voice_->isPlaying()) << "past its span";
  EXPECT_FALSE(starShown());
  director_->setTime(0.75);
  EXPECT_TRUE(voice_->isPlaying()) << "back inside its span";
  EXPECT_NEAR(voice_->time(), 0.25, 1e-9);
  director_->stop();
  EXPECT_FALSE(voice_->isPlaying());
  director_->play();
  // Slightly longer than the 4 s duration, so the end is certainly passed.
  advance(4.1);  // to the end: wrap none stops
  EXPECT_EQ(director_->state(), TimelineState::Stopped);
  // The pose stays at the last key although the timeline has stopped, so stopping must not sample
  // the tracks again at time 0.
  EXPECT_NEAR(letterX(), 200, 1e-4) << "the last frame is shown before it stops";
  director_->play();
  advance(0.75);
  ASSERT_TRUE(voice_->isPlaying());
  director_->object().setActive(false);
  EXPECT_FALSE(voice_->isPlaying()) << "hiding the director stops its sound";
}

TEST_F(TimelineTracks, ACopyDrivesItsOwnObjects) {
  // Copies the whole Step tree, director and targets together, so the copied tracks have their own
  // Star and Letter to bind to. Both trees hold the same names, which is why the copy's objects
  // are looked up from its root and not from the world.
  SceneObject* copy = world().instantiate(*step_);
  step();
  auto* d = copy->find("Director")->getComponent<Timeline>();
  d->setTime(1.5);
  EXPECT_NEAR(copy->find("Letter")->transform().localPosition().x, 5, 1e-4);
  EXPECT_TRUE(copy->find("Star")->activeSelf());
  // The first director was never played or moved, so its Letter must still have the authored -1.
  EXPECT_NEAR(letterX(), -1, 1e-4) << "the original is untouched";
}

}  // namespace
}  // namespace engine::test
