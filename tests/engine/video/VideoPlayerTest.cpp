// Video players on the game clock: clip timing, prepare on a later frame, play to the end,
// pause, stop, hiding, the render target and clips authored in scene files.
#include <string_view>

#include "engine/video/VideoPlayer.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

// Runs video players on the world's clock alone, with clips made of a length and a frame rate and
// no picture file. videoOf builds such a clip, and makePlayer hangs it on a player that waits to
// be told to start and writes its events into the shared journal. The tests then step or advance
// the world and compare time, frame number and journal. The last test takes the other way in,
// through a scene file whose listeners call a receiver object.
std::shared_ptr<VideoClip> videoOf(double seconds, double fps) {
  auto c = std::make_shared<VideoClip>();
  c->length = seconds;
  c->frameRate = fps;
  return c;
}

class VideoPlayerClock : public MediaFixture {
 protected:
  // The journal words don't say which player wrote them, so tests with two players tell them apart
  // by order or by count.
  VideoPlayer* makePlayer(double seconds, double fps, bool looping = false) {
    return make<VideoPlayer>("videoPlayer", [&](VideoPlayer& v) {
      v.playOnAwake = false;
      v.isLooping = looping;
      v.setClip(videoOf(seconds, fps));
      v.prepareCompleted.addListener([] { note("prepared"); });
      v.started.addListener([] { note("started"); });
      v.loopPointReached.addListener([] { note("end"); });
    });
  }
};

TEST_F(VideoPlayerClock, ClipTimingAndDecoding) {
  EXPECT_EQ(videoOf(2, 25)->frameCount(), 50);
  // 1.5 * 29.97 is 44.955 and counts as 45 frames, so the product is not cut down to 44. A frame
  // rate of zero gives no frames.
  EXPECT_EQ(videoOf(1.5, 29.97)->frameCount(), 45);
  EXPECT_EQ(videoOf(3, 0)->frameCount(), 0);
  std::string_view text = R"({"length": 12.5, "frameRate": 24})";
  auto clip = std::dynamic_pointer_cast<VideoClip>(
      decodeVideoClip({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  ASSERT_TRUE(clip);
  EXPECT_DOUBLE_EQ(clip->length, 12.5);
  EXPECT_EQ(clip->frameCount(), 300);
  // A clip needs a length: with the frame rate alone the decoder returns null.
  std::string_view bad = R"({"frameRate": 24})";
  EXPECT_FALSE(decodeVideoClip({reinterpret_cast<const uint8_t*>(bad.data()), bad.size()}));
}

TEST_F(VideoPlayerClock, PrepareCompletesOnALaterFrame) {
  VideoPlayer* v = makePlayer(1, 25);
  // Asked during a frame's update, it completes on the next frame.
  auto* hook = world().createObject("Asker")->addComponent<Hook>();
  step();
  // Asks once from inside the update, then removes itself so that the following steps don't ask
  // again.
  hook->onUpdate = [&] {
    v->prepare();
    hook->onUpdate = nullptr;
  };
  step();
  EXPECT_FALSE(v->isPrepared());
  // The frame is -1 until the player is prepared, and 0 from then on even when nothing plays.
  EXPECT_EQ(v->frame(), -1);
  step();
  EXPECT_TRUE(v->isPrepared());
  EXPECT_EQ(journal(), (std::vector<std::string>{"prepared"}));
  EXPECT_EQ(v->frame(), 0);
  v->prepare();  // already prepared
  step();
  EXPECT_EQ(noted("prepared"), 1u);
  EXPECT_FALSE(v->isPlaying());
}

TEST_F(VideoPlayerClock, PlaysToItsEndOrLoops) {
  VideoPlayer* v = makePlayer(1, 25);
  VideoPlayer* looped = makePlayer(0.5, 10, true);
  v->play();  // prepares first
  looped->play();
  EXPECT_FALSE(v->isPlaying());
  step();
  EXPECT_TRUE(v->isPlaying());
  EXPECT_DOUBLE_EQ(v->time(), 0);
  // Each player goes through prepared and started before the other one gets its turn.
  EXPECT_EQ(journal(), (std::vector<std::string>{"prepared", "started", "prepared", "started"}));
  journal().clear();
  advance(0.5);
  // 0.5 * 25 is 12.5, which shows frame 12.
  EXPECT_EQ(v->frame(), 12);
  EXPECT_EQ(noted("end"), 1u);  // the looping one
  // Stops one frame short of the end, so the single step below lands on exactly one second.
  advance(0.5 - kFrame);
  EXPECT_TRUE(v->isPlaying());
  step();
  EXPECT_FALSE(v->isPlaying());
  EXPECT_DOUBLE_EQ(v->time(), 1);
  // The time stands at the full length, where 1 * 25 would be frame 25, but the frame is held at
  // the last one, 24.
  EXPECT_EQ(v->frame(), 24);
  EXPECT_EQ(v->frameCount(), 25);
  // Two ends come from the looping player, at 0.5 and 1.0 seconds, and one from the other.
  EXPECT_EQ(noted("end"), 3u);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_DOUBLE_EQ(looped->time(), 0);
  // Played again after its end, it starts over.
  v->play();
  // The player is still prepared, so no step goes into preparing and the whole quarter second
  // counts.
  advance(0.25);
  EXPECT_DOUBLE_EQ(v->time(), 0.25);
}

TEST_F(VideoPlayerClock, PauseStopAndHiding) {
  VideoPlayer* v = makePlayer(2, 25);
  v->targetTexture = std::make_shared<RenderTarget>();
  v->play();
  step();
  EXPECT_TRUE(v->targetTexture->isCreated());
  advance(0.5);
  v->pause();
  EXPECT_TRUE(v->isPaused());
  EXPECT_FALSE(v->isPlaying());
  advance(0.5);
  EXPECT_DOUBLE_EQ(v->time(), 0.5);
  // Released while paused, so only drawing after the resume can have created it again.
  v->targetTexture->release();
  v->play();
  EXPECT_EQ(noted("started"), 1u);  // resumed, not started again
  advance(0.5);
  EXPECT_DOUBLE_EQ(v->time(), 1);
  EXPECT_TRUE(v->targetTexture->isCreated());  // drawn into again
  v->stop();
  EXPECT_FALSE(v->isPlaying());
  // Unlike pause, stop gives up the preparation as well as the time.
  EXPECT_FALSE(v->isPrepared());
  EXPECT_DOUBLE_EQ(v->time(), 0);

  // Needed for the last part: with it, showing the object again starts the player without a call
  // to play.
  v->playOnAwake = true;
  v->play();
  step(3);
  v->object().setActive(false);
  EXPECT_FALSE(v->isPlaying());
  EXPECT_DOUBLE_EQ(v->time(), 0);
  v->object().setActive(true);
  step();
  EXPECT_TRUE(v->isPlaying());
}

TEST_F(VideoPlayerClock, PlayersAuthoredInASceneFile) {
  writeAsset("videos/intro.video.json", R"({"length": 0.5, "frameRate": 30})");
  writeScene("vid", nlohmann::json::parse(R"({"objects": [
    {"name": "Step", "id": "s", "components": [{"type": "test.Receiver"}]},
    {"name": "videoPlayer", "components": [{"type": "VideoPlayer", "clip": "videos/intro.video",
      "targetTexture": {"width": 640, "height": 360},
      "prepareCompleted": [{"target": {"ref": "#s"}, "method": "hit", "arg": "ready"}],
      "loopPointReached": [{"target": {"ref": "#s"}, "method": "ping"}]}]},
    {"name": "inline", "components": [{"type": "VideoPlayer", "clip": {"length": 4, "frameRate": 25},
      "playOnAwake": false, "isLooping": true}]}
  ]})"));
  world().loadScene("vid");
  step();
  auto* v = world().findObject("videoPlayer")->getComponent<VideoPlayer>();
  auto* inl = world().findObject("inline")->getComponent<VideoPlayer>();
  ASSERT_TRUE(v && inl && v->clip && inl->clip);
  // 0.5 * 30 from the clip's own file; the inline clip below has 4 * 25.
  EXPECT_EQ(v->frameCount(), 15);
  EXPECT_EQ(inl->frameCount(), 100);
  EXPECT_TRUE(inl->isLooping);
  ASSERT_TRUE(v->targetTexture);
  EXPECT_EQ(v->targetTexture->width, 640);
  step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"hit:ready"}));
  advance(0.5);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hit:ready", "ping"}));
  EXPECT_FALSE(inl->isPlaying());
}

}  // namespace
}  // namespace engine::test
