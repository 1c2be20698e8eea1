// Video players of real files (made at build time by the ffmpeg command line: every frame a solid
// colour spelling its number, with a tone): the frame shown for the clock's time, on the render
// target and on screen, pause and seek, the sound on the mixer, files that cannot be opened, and
// videos inside packages and among the built-in resources.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/ZipArchive.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/Packages.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

const std::filesystem::path kMedia = std::filesystem::path(PINYIN_BINARY_DIR) / "testmedia";
constexpr int kFps = 25;  // count.webm and count.mp4

std::vector<uint8_t> mediaBytes(const std::string& file) {
  auto b = files::readBytes(kMedia / file);
  EXPECT_TRUE(b) << "missing test clip " << file;
  return b ? *b : std::vector<uint8_t>{};
}

// The frame number a test clip's colour spells.
int frameNumberOf(Color c) {
  auto digit = [](float v) { return static_cast<int>(std::lround(v * 255 / 85)); };
  return digit(c.r) + 4 * digit(c.g) + 16 * digit(c.b);
}
int frameNumberOf(const uint8_t* rgba) {
  return frameNumberOf(Color{rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1});
}

int shownFrame(const VideoPlayer& v) {
  auto tex = v.frameTexture();
  if (!tex) return -1;
  return frameNumberOf(tex->pixel(tex->width() / 2, tex->height() / 2));
}

class VideoFile : public MediaFixture {
 protected:
  VideoPlayer* makePlayer(const std::string& file, SceneObject* parent = nullptr) {
    auto clip = decodeVideoFile(mediaBytes(file), "videos/" + file);
    SceneObject* o = world().createObject("player", parent);
    o->setActive(false);
    auto* v = o->addComponent<VideoPlayer>();
    v->playOnAwake = false;
    v->setClip(clip);
    v->prepareCompleted.addListener([] { note("prepared"); });
    v->loopPointReached.addListener([] { note("end"); });
    o->setActive(true);
    return v;
  }
};

TEST_F(VideoFile, EveryFrameShownIsTheFrameEncodedForTheClockTime) {
  struct Case {
    const char* file;
    double fps;
    long long frames;
    bool sound;
  };
  for (const Case& c :
       {Case{"count.webm", 25, 50, true}, Case{"count.mp4", 25, 50, true}, Case{"count30.webm", 30, 45, false}}) {
    SCOPED_TRACE(c.file);
    journal().clear();
    VideoPlayer* v = makePlayer(c.file);
    ASSERT_TRUE(v->clip && v->clip->file);
    EXPECT_NEAR(v->length(), static_cast<double>(c.frames) / c.fps, 0.05);
    EXPECT_DOUBLE_EQ(v->frameRate(), c.fps);
    EXPECT_EQ(v->frameCount(), c.frames);
    EXPECT_EQ(v->clip->width, 160);
    EXPECT_EQ(v->clip->height, 120);
    EXPECT_EQ(v->clip->hasAudio, c.sound);

    v->play();
    step();
    ASSERT_EQ(noted("prepared"), 1u);
    EXPECT_EQ(shownFrame(*v), 0);  // prepared shows the first frame
    int checked = 0;
    while (v->isPlaying()) {
      step();
      const long long expected = v->frame();
      ASSERT_EQ(expected, std::min<long long>(c.frames - 1, static_cast<long long>(v->time() * c.fps + 1e-9)));
      ASSERT_EQ(shownFrame(*v), expected) << "at " << v->time();
      ++checked;
    }
    EXPECT_GE(checked, 90);
    EXPECT_EQ(noted("end"), 1u);
    EXPECT_EQ(shownFrame(*v), c.frames - 1);  // the last frame stays at the end
    EXPECT_EQ(v->droppedFrames(), 0u);
    EXPECT_EQ(v->lateFrames(), 0u);
    world().destroy(&v->object());
    step();
  }
}

TEST_F(VideoFile, PausedFramesStayAndSeeksShowTheFrameForTheNewTime) {
  VideoPlayer* v = makePlayer("count.webm");
  v->play();
  step();
  advance(0.5);
  const long long atPause = v->frame();
  v->pause();
  advance(0.5);
  EXPECT_EQ(v->frame(), atPause);
  EXPECT_EQ(shownFrame(*v), atPause);

  // Between key frames (every 10th), forwards and back, paused and playing.
  for (double t : {1.53, 0.21, 1.99, 0.0}) {
    v->setTime(t);
    step();
    EXPECT_EQ(shownFrame(*v), static_cast<int>(t * kFps)) << t;
  }
  v->setTime(v->length());  // past the last frame's start: the last frame
  step();
  EXPECT_EQ(shownFrame(*v), 49);
  v->setTime(0);
  step();
  // Frame k starts exactly at k / fps, though WebM keeps times in milliseconds.
  VideoPlayer* v30 = makePlayer("count30.webm");
  v30->prepare();
  step();
  for (int k : {2, 5, 11, 44}) {
    v30->setTime(k / 30.0);
    step();
    EXPECT_EQ(v30->frame(), k);
    EXPECT_EQ(shownFrame(*v30), k);
  }

  v->setTime(0.85);
  v->play();
  step(8);
  EXPECT_EQ(shownFrame(*v), v->frame());
  EXPECT_GT(v->frame(), 21);

  v->stop();
  EXPECT_FALSE(v->frameTexture());
  v->play();  // prepares again and starts over
  step(2);
  EXPECT_TRUE(v->isPlaying());
  EXPECT_EQ(shownFrame(*v), v->frame());
  EXPECT_LE(v->frame(), 1);
}

TEST_F(VideoFile, TheFrameIsOnScreenInHeadlessRenders) {
  SceneObject* canvas = world().createObject("Canvas");
  canvas->addComponent<Canvas>();
  VideoPlayer* v = makePlayer("count.webm", canvas);
  Transform& t = v->object().transform();
  t.setAnchorMin({0, 0});
  t.setAnchorMax({1, 1});
  t.setSizeDelta({0, 0});
  EXPECT_FALSE(v->object().getComponent<Image>());
  v->play();
  step();
  advance(1.0);
  auto* screen = v->object().getComponent<Image>();
  ASSERT_TRUE(screen && screen->sprite);
  SoftwareRenderer renderer;
  renderer.render(world(), 320, 180);
  const PixelImage& f = renderer.frame();
  const uint8_t* p = f.rgba.data() + (static_cast<size_t>(90) * 320 + 160) * 4;
  EXPECT_EQ(frameNumberOf(p), v->frame());
  EXPECT_EQ(v->frame(), 25);

  // Hiding stops the player and takes the picture off the screen.
  v->object().setActive(false);
  EXPECT_FALSE(screen->enabled());
}

TEST_F(VideoFile, TheSoundPlaysOnTheMixerInStepWithThePicture) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  ASSERT_TRUE(mixer.hasDevice());
  Mixer* m = &mixer;
  AudioSource::setOutput({[m](const AudioClip& c, float vol, bool l) { return m->play(c, vol, l); },
                          [m](int h) { m->stop(h); }, [m](int h, bool p) { p ? m->pause(h) : m->resume(h); },
                          [m](int h, float vol) { m->setVolume(h, vol); }});
  VideoPlayer* v = makePlayer("count.webm");
  v->play();
  EXPECT_EQ(v->audioVoice(), -1);  // not before it is prepared
  step();
  const int voice = v->audioVoice();
  ASSERT_GE(voice, 0);
  EXPECT_TRUE(mixer.isPlaying(voice));
  v->pause();
  EXPECT_TRUE(mixer.isPaused(voice));
  v->play();
  EXPECT_EQ(v->audioVoice(), voice);
  EXPECT_FALSE(mixer.isPaused(voice));
  v->setTime(1.0);  // the sound starts again from the new time
  EXPECT_FALSE(mixer.isPlaying(voice));
  EXPECT_TRUE(mixer.isPlaying(v->audioVoice()));
  const int later = v->audioVoice();
  v->stop();
  EXPECT_FALSE(mixer.isPlaying(later));
  EXPECT_EQ(v->audioVoice(), -1);
  AudioSource::setOutput({});
}

TEST_F(VideoFile, AFileThatCannotBeOpenedLogsOnceAndPlaysAsLengthZero) {
  writeAsset("videos/broken.webm", std::string("not a video at all"));
  auto clip = world().resources().load<VideoClip>("videos/broken");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->length, 0);
  EXPECT_FALSE(clip->file);
  EXPECT_EQ(log_.count("video not opened: videos/broken"), 1u);

  VideoPlayer* v = make<VideoPlayer>("broken", [&](VideoPlayer& p) {
    p.playOnAwake = false;
    p.setClip(clip);
    p.loopPointReached.addListener([] { note("end"); });
  });
  v->play();
  step(3);
  EXPECT_EQ(noted("end"), 1u);  // the step that shows it moves on
  EXPECT_FALSE(v->isPlaying());
  EXPECT_EQ(v->frameCount(), 0);
  EXPECT_FALSE(v->frameTexture());
  EXPECT_EQ(log_.count("video not"), 1u);
}

TEST_F(VideoFile, APackageHoldsTheVideoItsSceneShows) {
  const std::string scene = R"({"objects": [{"name": "player", "components": [
      {"type": "VideoPlayer", "clip": "media/count", "targetTexture": {"width": 64, "height": 48}}]}]})";
  const std::string file = (data_ / "video_lesson.tesmo").string();
  {
    ZipWriter zip(file);
    ASSERT_TRUE(zip.add("video.scene.json", std::vector<uint8_t>(scene.begin(), scene.end())));
    ASSERT_TRUE(zip.add("media/count.webm", mediaBytes("count.webm")));
    ASSERT_TRUE(zip.close());
  }
  world().packages().openAsync(file);
  step();
  world().loadScene("video");
  step();
  auto* v = world().findObject("player")->getComponent<VideoPlayer>();
  ASSERT_TRUE(v && v->clip && v->clip->file);
  step(2);  // plays on awake once prepared
  ASSERT_TRUE(v->isPlaying());
  advance(1.2);
  ASSERT_TRUE(v->targetTexture && v->targetTexture->texture());
  EXPECT_EQ(v->targetTexture->texture()->width(), 64);  // drawn at the target's size
  EXPECT_EQ(shownFrame(*v), v->frame());
  EXPECT_NEAR(static_cast<double>(v->frame()), 30, 1);
}

}  // namespace
}  // namespace engine::test
