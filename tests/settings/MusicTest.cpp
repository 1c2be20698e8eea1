// Background music: who starts it, the playlist, effects and the stored volume.
#include "engine/ui/Controls.h"
#include "settings/backSound.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Checks how background music starts, follows on, stops, resumes and takes its volume in the
// booted app. Each test calls start(), which fills the store, boots the app and keeps the live
// backSound in music; openMap() then loads the scene that sets playback going. Whatever the boot
// or the map reads must be in place before the matching call. Expectations look at the component,
// the store and the captured log.
class MusicTest : public AppFixture {
 protected:
  void start(const std::map<std::string, std::string>& stored = {}) {
    // Written before boot(), because the volume is read from the store at start.
    for (auto& [k, v] : stored) world().store().setString(k, v);
    boot();
    step(2);
    music = backSound::instance.get();
    ASSERT_NE(music, nullptr);
  }
  void openMap() {
    world().loadScene("pinyin_map");
    step(2);
  }
  backSound* music = nullptr;
};

TEST_F(MusicTest, TheMapStartsMusicUnlessSwitchedOff) {
  struct Case {
    const char* stored;
    bool plays;
  } cases[] = {{nullptr, true}, {"true", true}, {"false", false}, {"maybe", false}};
  for (auto& c : cases) {
    // A new app on a new data folder keeps one case's stored value from reaching the next.
    TearDown();
    SetUp();
    if (c.stored)
      start({{"backMusiAutoPlay", c.stored}});
    else
      start();
    EXPECT_FALSE(music->getBackGroundMusicIsPlaying());
    openMap();
    EXPECT_EQ(music->getBackGroundMusicIsPlaying(), c.plays) << (c.stored ? c.stored : "absent");
  }
  // SetUp() also makes a new log capture, so this sees only what the last case, "maybe", logged.
  EXPECT_TRUE(log_->contains("背景音乐组件初始化失败！"));
}

TEST_F(MusicTest, PlaylistGoesOnAndPlayWhilePlayingChangesNothing) {
  start();
  openMap();
  ASSERT_TRUE(music->getBackGroundMusicIsPlaying());
  auto first = music->audioComponent->clip;
  music->playAudio();
  EXPECT_EQ(music->audioComponent->clip, first);
  EXPECT_GT(music->audioComponent->time(), 0.0 - 1e-9);
  // Half a second past the end, the next track is about 0.5 s in, hence the bound of 1.0 below.
  advance(first->length + 0.5);  // the track ends: the next one follows
  EXPECT_TRUE(music->getBackGroundMusicIsPlaying());
  EXPECT_LT(music->audioComponent->time(), 1.0);
}

TEST_F(MusicTest, StopForRecordingThenGoOn) {
  start();
  music->goPlayAudio();  // nothing started yet: nothing happens
  EXPECT_FALSE(music->getBackGroundMusicIsPlaying());
  openMap();
  music->stopPlayAudio();
  EXPECT_FALSE(music->getBackGroundMusicIsPlaying());
  advance(200);  // the stopped playlist does not come back by itself
  EXPECT_FALSE(music->getBackGroundMusicIsPlaying());
  music->goPlayAudio();
  EXPECT_TRUE(music->getBackGroundMusicIsPlaying());
}

TEST_F(MusicTest, EmptyPlaylistPlaysNothing) {
  start();
  // Cleared between start() and openMap(), as the map is what starts the music.
  music->backgroundAudio.clear();
  openMap();
  EXPECT_FALSE(music->getBackGroundMusicIsPlaying());
}

TEST_F(MusicTest, VolumeIsStoredAndAppliedAtTheNextStart) {
  start({{"backgroundVolume", "0.3"}});
  EXPECT_FLOAT_EQ(music->audioComponent->volume, 0.3f);
  // 150 is refused with a log message, and the stored 0.3 stays.
  music->setColume(150);
  EXPECT_TRUE(log_->contains("error: background music volume value not allowd"));
  EXPECT_EQ(world().store().getString("backgroundVolume"), "0.3");
  openMap();
  auto* panel = find("Canvas/volume/Panel");
  world().sendMessage(*find("Canvas/volume"), "openVolumePanel");
  EXPECT_TRUE(panel->activeSelf());
  auto* slider = find("Canvas/volume/Panel/Slider")->getComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(slider->value, 0.3f);
  // One slider change must reach both the store and the playing source.
  slider->setValue(0.75f);
  EXPECT_EQ(world().store().getString("backgroundVolume"), "0.75");
  EXPECT_FLOAT_EQ(music->audioComponent->volume, 0.75f);
}

TEST_F(MusicTest, UnreadableStoredVolumeIsIgnored) {
  start({{"backgroundVolume", "loud"}});
  EXPECT_TRUE(log_->contains("stored background volume is not a number"));
  EXPECT_FLOAT_EQ(music->audioComponent->volume, 0.6f);
}

TEST_F(MusicTest, EffectsPlayBesideTheMusic) {
  start();
  openMap();
  music->playLocalSound(music->globalTapAudio);
  EXPECT_TRUE(music->localSound()->isPlaying());
  EXPECT_TRUE(music->getBackGroundMusicIsPlaying());
}

}  // namespace pinyin::test
