// The play-time limit: the dialog, the countdown, the time-out panel and the gate on it.
#include "SettingFixture.h"
#include "engine/ui/InputField.h"
#include "settings/timeout.h"

namespace pinyin::test {

// Follows the play-time limit from choosing a length, through the countdown, to the time-out panel
// and the gate that lifts it. Two stored values carry the state: "TimeOutStorage" is the time
// left, which drops by one each second, and "timeBack" is the period granted again when the gate
// is passed. The watcher works from the store while it counts, so tests write "TimeOutStorage"
// directly to bring a time-out close instead of waiting for it. The panel opens below zero, not at
// zero, and not in "Welcome".
class TimeLimitTest : public SettingFixture {
 protected:
  void openDialog() {
    openMap();
    ASSERT_TRUE(tap("Canvas/settingBtn"));
    ASSERT_TRUE(answer(kSettingGate, true));
    ASSERT_TRUE(tap("setting/Panel/control/settimeBtn"));
    ASSERT_TRUE(shown(kDialog));
  }
  timeout* watcher() { return timeout::instance.get(); }
  // The instance is checked first, so the answer is false while no panel exists.
  bool panelOpen() { return timeOutPanel::instance && timeOutPanel::instance->getTimeoutPanelIsOpen(); }
  bool soundPlaying() {
    auto* a = timeOutPanel::instance ? timeOutPanel::instance->audio.get() : nullptr;
    return a && a->isPlaying() && a->clip && !a->clip->bytes.empty();  // a clip with samples
  }
  // The stored time left; a large number when unreadable.
  double left() { return engine::parseDouble(stored("TimeOutStorage")).value_or(1e9); }
  static constexpr const char* kDialog = "setting/Panel/settime";
  const std::string kBox = "setting/Panel/settime/box";
};

TEST_F(TimeLimitTest, OptionButtonsSetTheLength) {
  engine::Random::seed(2);
  start();
  setClock(20, 30);
  openDialog();
  // Buttons 2 to 4 stand for 15, 20 and 30 minutes in seconds. Button 1 takes the rest of today,
  // which is why the clock was fixed at 20:30 before the dialog opened.
  struct Case {
    int button;
    float length;
  } cases[] = {{2, 900}, {3, 1200}, {4, 1800}, {1, 12597}};
  for (auto& c : cases) {
    ASSERT_TRUE(tap(kBox + "/times/button" + std::to_string(c.button)));
    EXPECT_FLOAT_EQ(watcher()->timeLength, c.length) << "button" << c.button;
    EXPECT_FLOAT_EQ(watcher()->timeBack, c.length) << "button" << c.button;
    // All four circles are checked after every tap, so a circle left marked from the previous
    // choice fails too.
    for (int n = 1; n <= 4; ++n) {
      auto* yuan = find(kBox + "/times/button" + std::to_string(n) + "/yuan")->getComponent<engine::Image>();
      ASSERT_TRUE(yuan->sprite);
      EXPECT_EQ(yuan->sprite->texture->path,
                n == c.button ? "framwork/setting/timing/yuan2" : "framwork/setting/timing/yuan1");
    }
  }
  // Each circle stands clear of its label's box.
  for (int n = 1; n <= 4; ++n) {
    // Corner 0 serves as the left edge and corner 2 as the right. World sizes depend on the canvas
    // scale, so the gap is measured in layout units: a circle 20 wide in world space makes a unit
    // 0.5 and asks for a gap of at least 4.
    engine::Vec3 circle[4], label[4];
    find(kBox + "/times/button" + std::to_string(n) + "/yuan")->transform().worldCorners(circle);
    find(kBox + "/times/button" + std::to_string(n) + "/Text")->transform().worldCorners(label);
    float unit = (circle[2].x - circle[0].x) / 40;  // the circle is 40 units wide
    EXPECT_GE(label[0].x - circle[2].x, 8 * unit) << "button" << n;
  }
}

TEST_F(TimeLimitTest, MinutesInput) {
  engine::Random::seed(6);
  start();
  openDialog();
  auto* field = find(kBox + "/minutes")->getComponent<engine::InputField>();
  ASSERT_NE(field, nullptr);
  // Whole numbers are held to 1 to 360 minutes, so 500 becomes 360 and 21600 seconds. Numbers too
  // large for 32 bits go to the limit on their side. Text that is not a whole number, even " 5"
  // with its space, stays as typed and sets nothing.
  struct Case {
    const char* typed;
    const char* shows;
    float length;  // 0: unchanged
  } cases[] = {{"0", "1", 60},
               {"1", "1", 60},
               {"2", "2", 120},
               {"45", "45", 2700},
               {"360", "360", 21600},
               {"500", "360", 21600},
               {"-7", "1", 60},
               {"99999999999", "360", 21600},
               {"-99999999999", "1", 60},
               {"-", "-", 0},
               {"", "", 0},
               {"1.5", "1.5", 0},
               {"abc", "abc", 0},
               {" 5", " 5", 0}};
  for (auto& c : cases) {
    // 7 is no multiple of 60, so no accepted input can produce it; finding it afterwards proves
    // the lengths were left alone.
    watcher()->timeLength = watcher()->timeBack = 7;
    field->activateInputField();
    field->setText(c.typed);
    field->deactivateInputField();
    EXPECT_EQ(text(kBox + "/minutes/Text"), c.shows) << "typed " << c.typed;
    float want = c.length ? c.length : 7;
    EXPECT_FLOAT_EQ(watcher()->timeLength, want) << "typed " << c.typed;
    EXPECT_FLOAT_EQ(watcher()->timeBack, want) << "typed " << c.typed;
  }
}

TEST_F(TimeLimitTest, RestOfTodayAtHalfPastEight) {
  start();
  setClock(20, 30);
  // From 20:30 to midnight is 3.5 hours, 12600 seconds, which restOfDay() returns; restOfToday()
  // returns 3 less. setClock() adds 20 seconds to the time, and neither result counts them.
  EXPECT_EQ(timeout::restOfToday(world()), 12597);
  EXPECT_EQ(timeout::restOfDay(world()), 12600);
  // Nothing stored: the watcher starts with the rest of today.
  watcher()->loadStored();
  EXPECT_FLOAT_EQ(watcher()->timeLength, 12597);
  EXPECT_FLOAT_EQ(watcher()->timeBack, 12597);
}

TEST_F(TimeLimitTest, ConfirmedLimitRunsOutOnTheMap) {
  engine::Random::seed(12);
  start();
  openDialog();
  ASSERT_TRUE(tap(kBox + "/times/button2"));
  ASSERT_TRUE(tap(kBox + "/confirm"));
  EXPECT_FALSE(shown(kDialog));
  EXPECT_FALSE(shown("setting/Panel/hei"));
  EXPECT_EQ(stored("TimeOutStorage"), "900");
  EXPECT_EQ(stored("timeBack"), "900");
  seconds(1.25);  // the first tick comes once a full second has passed
  EXPECT_EQ(stored("TimeOutStorage"), "899");
  // 899 ticks take the stored 899 to exactly 0 with the panel still closed. The next tick makes it
  // -1 and opens the panel, and three more give -4.
  seconds(899);
  EXPECT_EQ(stored("TimeOutStorage"), "0");
  EXPECT_FALSE(panelOpen());
  seconds(1);
  EXPECT_TRUE(panelOpen());
  EXPECT_TRUE(soundPlaying());
  // It keeps counting below zero while shown.
  seconds(3);
  EXPECT_EQ(stored("TimeOutStorage"), "-4");
}

TEST_F(TimeLimitTest, ClosingTheDialogDropsTheChoice) {
  engine::Random::seed(13);
  start({{"TimeOutStorage", "1000"}, {"timeBack", "1200"}});
  openDialog();
  // Button 2 would make the period 900; after closing without confirming, both the store and the
  // watcher must hold 1200 again, and so must the grant after the gate below.
  ASSERT_TRUE(tap(kBox + "/times/button2"));
  ASSERT_TRUE(tap(kBox + "/closeBtn"));
  EXPECT_FALSE(shown(kDialog));
  EXPECT_FALSE(shown("setting/Panel/hei"));
  EXPECT_EQ(stored("timeBack"), "1200");
  EXPECT_FLOAT_EQ(watcher()->timeBack, 1200);
  world().store().setString("TimeOutStorage", "0");
  seconds(2);
  ASSERT_TRUE(panelOpen());
  ASSERT_TRUE(answer(kTimeGate, true));
  EXPECT_FLOAT_EQ(watcher()->getTimeLength(), 1200);
  EXPECT_GE(left(), 1199);  // the countdown may have ticked since
  EXPECT_EQ(stored("timeBack"), "1200");
}

// Running out in "Welcome" shows nothing; any other scene shows the panel at once, also after a
// restart.
TEST_F(TimeLimitTest, TimedOutPanelOutsideWelcome) {
  // "1" needs two ticks to fall below zero, 1 to 0 to -1, and three seconds cover them; "-5"
  // starts below zero.
  struct Case {
    const char* stored;
    double waitInWelcome;
  } cases[] = {{"1", 3}, {"-5", 0.5}};
  for (auto& c : cases) {
    TearDown();
    SetUp();
    start({{"TimeOutStorage", c.stored}});
    ASSERT_EQ(scene(), "Welcome");
    seconds(c.waitInWelcome);
    EXPECT_FALSE(panelOpen()) << c.stored;
    EXPECT_LT(left(), 0) << c.stored;
    openMap();
    EXPECT_TRUE(panelOpen()) << c.stored;
    EXPECT_TRUE(shown(kTimeGate)) << c.stored;
    EXPECT_TRUE(soundPlaying()) << c.stored;
  }
}

TEST_F(TimeLimitTest, HiddenPanelComesBackUntilTheGateIsPassed) {
  engine::Random::seed(17);
  start({{"TimeOutStorage", "-1"}, {"timeBack", "600"}});
  openMap();
  ASSERT_TRUE(panelOpen());
  // The sound is stopped by hand, so hearing it again shows that reopening the panel started it.
  timeOutPanel::instance->audio->stop();
  timeOutPanel::instance->closeTimeOutPanel();
  step(1);
  EXPECT_TRUE(panelOpen());
  EXPECT_TRUE(soundPlaying());

  // A wrong answer keeps the panel; the closing box keeps it timed out.
  ASSERT_TRUE(answer(kTimeGate, false));
  EXPECT_TRUE(panelOpen());
  // Closing the box stores 0 rather than a new period, so one more tick is below zero and the
  // panel stays.
  world().sendMessage(*find(kTimeGate), "closeJzyzBox");
  EXPECT_EQ(stored("TimeOutStorage"), "0");
  seconds(1);
  EXPECT_TRUE(panelOpen());

  ASSERT_TRUE(answer(kTimeGate, true));
  EXPECT_TRUE(log_->contains("答对了"));
  EXPECT_FALSE(panelOpen());
  EXPECT_GE(left(), 599);
  seconds(5);
  EXPECT_FALSE(panelOpen());

  // The next time-out shows the gate again.
  world().store().setString("TimeOutStorage", "0");
  seconds(2);
  EXPECT_TRUE(panelOpen());
  EXPECT_TRUE(shown(kTimeGate));
}

// With no "timeBack" stored, the gate grants restOfDay(), 12600 at 20:30, and stores it as the
// period for later.
TEST_F(TimeLimitTest, GateWithoutStoredPeriodGrantsTheRestOfTheDay) {
  engine::Random::seed(19);
  start({{"TimeOutStorage", "-3"}});
  setClock(20, 30);
  openMap();
  ASSERT_TRUE(panelOpen());
  ASSERT_TRUE(answer(kTimeGate, true));
  EXPECT_FLOAT_EQ(watcher()->getTimeLength(), 12600);
  EXPECT_GE(left(), 12599);
  EXPECT_EQ(stored("timeBack"), "12600");
}

TEST_F(TimeLimitTest, StoredValuesAreReadStrictly) {
  // A fraction is accepted, but a tick writes back a whole number: 90.5 becomes 89.
  start({{"TimeOutStorage", "90.5"}});
  seconds(1);
  EXPECT_EQ(stored("TimeOutStorage"), "89");
  world().store().setString("TimeOutStorage", "soon");
  // The map is loaded because "Welcome" would hide a time-out anyway; here a closed panel shows
  // that unreadable text does not count as run out.
  openMap();
  seconds(5);
  EXPECT_EQ(stored("TimeOutStorage"), "soon");
  EXPECT_FALSE(panelOpen());
  // Exactly one message, although the countdown met the same text for several seconds.
  EXPECT_EQ(log_->count("stored TimeOutStorage is not a number: soon"), 1u);
}

}  // namespace pinyin::test
