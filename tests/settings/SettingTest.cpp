// The settings centre: opening behind the gate, the sign-in buttons, the control centre's
// dialogs and the music switch.
#include "SettingFixture.h"
#include "engine/platform/App.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/outApp.h"
#include "progress/PlayNum.h"
#include "progress/PlaySetting.h"
#include "settings/backSound.h"
#include "settings/settingMain.h"
#include "settings/timeout.h"

namespace pinyin::test {

// Works the settings centre as a parent would, from the map's button through the gate to the
// dialogs, and judges it by which objects are visible, what the store holds and what the app's
// shared instances report. Each test boots with start() and loads the map before it taps the
// settings button. openAndPass() is the common way in for tests that are not about the gate
// itself. The sign-out test goes round twice, to see that nothing of the first user's choices is
// left in the second visit.
class SettingTest : public SettingFixture {
 protected:
  // Opens the settings from the map's button and passes the gate.
  void openAndPass() {
    ASSERT_TRUE(tap("Canvas/settingBtn"));
    ASSERT_TRUE(shown("setting/Panel"));
    // The right button is worked out from the screen: with 3 and 4 on the two labels, answer()
    // taps the first button showing 12. No test depends on particular numbers.
    ASSERT_TRUE(answer(kSettingGate, true));
    ASSERT_FALSE(shown("setting/Panel/jzyz"));
  }
};

TEST_F(SettingTest, OpensBehindTheGateOutsideWelcomeOnly) {
  engine::Random::seed(11);
  start();
  ASSERT_EQ(scene(), "Welcome");
  // The pointer is used again after the map has loaded, so this object has to survive a scene
  // change.
  auto* s = settingMain::instance.get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(world().app().targetFrameRate(), 60);
  // Called directly, without a button: on Welcome the request itself must be ignored.
  s->openSetting();
  step(1);
  EXPECT_FALSE(shown("setting/Panel"));

  openMap();
  ASSERT_TRUE(tap("Canvas/settingBtn"));
  EXPECT_TRUE(shown("setting/Panel"));
  EXPECT_TRUE(shown("setting/Panel/jzyz"));
  // The backdrop hei belongs to the gate here and has to go with it, while the panel underneath
  // stays.
  EXPECT_TRUE(shown("setting/Panel/hei"));
  EXPECT_TRUE(shown("setting/Panel/xuexi"));
  EXPECT_FALSE(shown("setting/Panel/introduce"));
  EXPECT_FALSE(shown("setting/Panel/report"));

  ASSERT_TRUE(answer(kSettingGate, true));
  EXPECT_FALSE(shown("setting/Panel/jzyz"));
  EXPECT_FALSE(shown("setting/Panel/hei"));
  EXPECT_TRUE(shown("setting/Panel"));
  // A second opening while open leaves the gate passed.
  s->openSetting();
  step(1);
  EXPECT_FALSE(shown("setting/Panel/jzyz"));

  // Closing and opening again puts the gate back; its close button closes everything.
  ASSERT_TRUE(tap("setting/Panel/return"));
  EXPECT_FALSE(shown("setting/Panel"));
  ASSERT_TRUE(tap("Canvas/settingBtn"));
  EXPECT_TRUE(shown("setting/Panel/jzyz"));
  ASSERT_TRUE(tap("setting/Panel/jzyz/box/closeBtn"));
  EXPECT_FALSE(shown("setting/Panel"));
}

TEST_F(SettingTest, SignInButtonFollowsTheStoredUser) {
  struct Case {
    const char* uid;
    bool login, out;
  } cases[] = {{"", true, false}, {"7", false, true}};
  for (auto& c : cases) {
    // Each case needs an app that has not booted yet, because start() fills the store first.
    // Running the fixture's own steps by hand drops the current app and its data folder; the
    // framework's final TearDown then clears up after the last case.
    TearDown();
    SetUp();
    start({{"u_id", c.uid}});
    openMap();
    ASSERT_TRUE(tap("Canvas/settingBtn"));
    // Exactly one of the two buttons shows for either user value.
    EXPECT_EQ(shown("setting/Panel/login"), c.login) << "u_id=" << c.uid;
    EXPECT_EQ(shown("setting/Panel/out"), c.out) << "u_id=" << c.uid;
  }
}

TEST_F(SettingTest, ControlCentreDialogsAndPages) {
  engine::Random::seed(5);
  start();
  openMap();
  openAndPass();

  ASSERT_TRUE(tap("setting/Panel/control/settimeBtn"));
  EXPECT_TRUE(shown("setting/Panel/settime"));
  // The dialogs share hei with the gate, so each one has to show it on opening and hide it on
  // closing.
  EXPECT_TRUE(shown("setting/Panel/hei"));
  ASSERT_TRUE(tap("setting/Panel/settime/box/closeBtn"));
  EXPECT_FALSE(shown("setting/Panel/settime"));
  EXPECT_FALSE(shown("setting/Panel/hei"));

  ASSERT_TRUE(tap("setting/Panel/control/topBtn"));
  EXPECT_TRUE(shown("setting/Panel/top"));
  EXPECT_TRUE(shown("setting/Panel/hei"));
  // Hidden directly, without a close button, so that the next dialog starts from a clear screen.
  find("setting/Panel/top")->setActive(false);
  find("setting/Panel/hei")->setActive(false);

  ASSERT_TRUE(tap("setting/Panel/control/linkBtn"));
  EXPECT_TRUE(shown("setting/Panel/contact_tanchu"));
  ASSERT_TRUE(tap("setting/Panel/contact_tanchu/box/closeBtn"));
  EXPECT_FALSE(shown("setting/Panel/contact_tanchu"));

  // The lesson settings open loaded from the record, and confirming changes the record.
  auto* record = PlayNum::instance.get();
  ASSERT_NE(record, nullptr);
  // Known values to recognise in the dialog: the 3 must arrive as Num, which the dropdown shows as
  // value 2 because its entries count from zero.
  record->changeSetting(3, true, false);
  ASSERT_TRUE(tap("setting/Panel/control/playBtn"));
  ASSERT_TRUE(shown("setting/Panel/PlaySetting/Panel"));
  auto* dialog = find("setting/Panel/PlaySetting")->getComponent<PlaySetting>();
  EXPECT_EQ(dialog->Num, 3);
  EXPECT_FALSE(dialog->isalreadyPlayscName);
  EXPECT_EQ(dialog->dropdown->value, 2);
  // Value 3 is the entry after the one for 3; confirming it must leave iscanNnm false in the
  // record.
  dialog->dropdown->setValue(3);
  ASSERT_TRUE(tap("setting/Panel/PlaySetting/Panel/box/confirm"));
  EXPECT_FALSE(shown("setting/Panel/PlaySetting/Panel"));
  EXPECT_FALSE(record->iscanNnm);

  ASSERT_TRUE(tap("setting/Panel/xuexi/introduceBtn"));
  EXPECT_TRUE(shown("setting/Panel/introduce"));
  ASSERT_TRUE(tap("setting/Panel/introduce/closeBtn"));
  EXPECT_FALSE(shown("setting/Panel/introduce"));
  ASSERT_TRUE(tap("setting/Panel/xuexi/reportBtn"));
  EXPECT_TRUE(shown("setting/Panel/report"));

  ASSERT_TRUE(tap("setting/Panel/privacy"));
  ASSERT_TRUE(tap("setting/Panel/agreement"));
  // The size is asserted before indexing; the addresses are kept in the order of the taps, privacy
  // first.
  ASSERT_EQ(world().app().openedUrls().size(), 2u);
  EXPECT_EQ(world().app().openedUrls()[0], GLOBAL_CONST::UrlPrivacy);
  EXPECT_EQ(world().app().openedUrls()[1], GLOBAL_CONST::UrlUser);

  ASSERT_TRUE(tap("setting/Panel/exit"));
  // The exit question lies outside the settings tree, under GLOBAL_DATA.
  EXPECT_TRUE(shown("GLOBAL_DATA/outApp/Panel"));
}

TEST_F(SettingTest, MusicSwitchStoresTheChoice) {
  engine::Random::seed(3);
  start();
  openMap();
  auto* music = backSound::instance.get();
  // Nothing is stored yet, so this also shows that music plays by default.
  ASSERT_TRUE(music && music->getBackGroundMusicIsPlaying());
  openAndPass();
  const std::string sw = "setting/Panel/control/musicBtn";
  EXPECT_TRUE(shown(sw + "/music"));
  EXPECT_FALSE(shown(sw + "/music_close"));

  ASSERT_TRUE(tap(sw));
  // The choice is stored as the text "false" or "true", and the sound and both icons have to
  // change along with it.
  EXPECT_EQ(stored("backMusiAutoPlay"), "false");
  EXPECT_FALSE(music->getBackGroundMusicIsPlaying());
  EXPECT_FALSE(shown(sw + "/music"));
  EXPECT_TRUE(shown(sw + "/music_close"));

  ASSERT_TRUE(tap(sw));
  EXPECT_EQ(stored("backMusiAutoPlay"), "true");
  EXPECT_TRUE(music->getBackGroundMusicIsPlaying());
  EXPECT_TRUE(shown(sw + "/music"));
  EXPECT_FALSE(shown(sw + "/music_close"));
}

// Signing out wipes the store: the settings centre then shows the music on and sets no limit.
TEST_F(SettingTest, AfterSignOutMusicIsOnAndThereIsNoLimit) {
  engine::Random::seed(8);
  // Every value is the opposite of what is expected after signing out, so anything left over would
  // show.
  start({{"backMusiAutoPlay", "false"}, {"TimeOutStorage", "40"}, {"timeBack", "600"}, {"u_id", "7"}});
  openMap();
  openAndPass();
  const std::string sw = "setting/Panel/control/musicBtn";
  EXPECT_TRUE(shown(sw + "/music_close"));
  ASSERT_TRUE(tap("setting/Panel/out"));
  // The clear switch stays untouched: the store is wiped either way, as that switch concerns the
  // learning log.
  ASSERT_TRUE(tap("setting/Panel/outAsk/box/confirm"));
  EXPECT_FALSE(shown("setting/Panel"));
  advance(4);
  ASSERT_EQ(scene(), "Welcome");
  EXPECT_EQ(stored("TimeOutStorage"), "");
  openMap();
  EXPECT_TRUE(backSound::instance->getBackGroundMusicIsPlaying());
  // The gate has to be answered again on the second visit.
  openAndPass();
  EXPECT_TRUE(shown(sw + "/music"));
  EXPECT_FALSE(shown(sw + "/music_close"));
  EXPECT_TRUE(shown("setting/Panel/login"));
  EXPECT_FALSE(shown("setting/Panel/out"));
  // A minute in 240 quarter-second frames gives a leftover limit time to write TimeOutStorage
  // again or open the time-out panel.
  seconds(60);
  EXPECT_EQ(stored("TimeOutStorage"), "");
  EXPECT_FALSE(timeOutPanel::instance->getTimeoutPanelIsOpen());
}

}  // namespace pinyin::test
