// The parents' page in the real settings centre: behind the gate, opened from the control centre,
// its charts and figures from a known learning log and wrong-character list; and the sign-out
// question, which clears the log only when the parent turns that on.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/Controls.h"
#include "frame/loadingMain.h"
#include "progress/LearningLog.h"
#include "progress/PlayNum.h"
#include "settings/SettingFixture.h"

namespace pinyin::test {

// Drives the parents' page in the running app and compares its labels and bars with data the tests
// plant themselves. After start() a test writes to the learning log or to PlayNum's
// wrong-character record, goes through the map and the gate to the page, and reads back texts and
// chart values by object path. The sign-out suite builds on the same helpers and runs once per
// choice of its switch, finally reading the log from disk instead of from the app.
class ParentsPageTest : public SettingFixture {
 protected:
  static constexpr const char* kPage = "setting/Panel/parents";

  // Needs start() first. A failing ASSERT here ends only this helper: the calling test carries on,
  // with the failure already recorded.
  void openPage() {
    openMap();
    ASSERT_TRUE(tap("Canvas/settingBtn"));
    ASSERT_TRUE(answer(kSettingGate, true));
    ASSERT_TRUE(tap("setting/Panel/control/parentsBtn"));
    ASSERT_TRUE(shown(kPage));
  }
  // A missing chart gives an empty vector, which cannot equal the 30 values a test expects, so it
  // fails the comparison instead of crashing.
  std::vector<float> bars(const std::string& chart) {
    auto* o = find(std::string(kPage) + "/" + chart + "/chart");
    auto* c = o ? o->getComponent<engine::BarChart>() : nullptr;
    return c ? c->values() : std::vector<float>{};
  }
  // A missing label comes back as "<no label ...>", so expecting "" means the label exists and is
  // blank.
  std::string page(const std::string& path) { return text(std::string(kPage) + "/" + path); }
  LearningLog& log() { return LearningLog::of(world()); }
};

TEST_F(ParentsPageTest, ShowsTheFiguresOfTheLogAndTheWrongList) {
  engine::Random::seed(3);
  // Half past ten keeps steps of 24 hours away from midnight: a daylight-saving shift would land
  // on 9:30 or 11:30, still on the intended day. The world exists since SetUp, so the clock can be
  // set before booting.
  setClock(10, 30);
  start();
  const auto now = world().time().now();
  const auto day = std::chrono::hours(24);
  log().lessonFinished("01a", 4, now - 30 * day);  // outside the 30 days
  log().lessonFinished("01a", 5, now - 29 * day);
  log().lessonFinished("02o", 2, now - day);
  log().lessonFinished("01a", 3, now);
  log().lessonFinished("03e", 1, now);
  // Seven entries of 60 today must add up to one bar of 7 minutes; with yesterday's 60 the total
  // becomes 8.
  for (int i = 0; i < 7; ++i) log().played(60, now);
  log().played(60, now - day);
  // Two misses in three tries for "o", then one miss in two for "a", which gives the hardest list
  // a clear order.
  for (bool passed : {false, false, true}) log().readAloud("02o", "o", passed, now);
  log().readAloud("01a", "a", false, now);
  log().readAloud("01a", "a", true, now);
  ASSERT_TRUE(PlayNum::instance);
  // Each entry starts with "|" and joins its parts with "-": "m-a3" is shown as ma3, and in "l-v4"
  // the v is shown as ü. CuowuNum has to match the number of entries.
  PlayNum::instance->CuowuZi = "|m-a3|l-v4";
  PlayNum::instance->CuowuNum = 2;

  openPage();
  // Oldest day first, today last: a lesson d days ago counts in bar 29 - d. So 29 days ago is bar
  // 0, yesterday bar 28, today bar 29, and 1 + 1 + 2 gives the total of 4 lessons.
  std::vector<float> lessons(30, 0), minutes(30, 0);
  lessons[0] = 1;
  lessons[28] = 1;
  lessons[29] = 2;
  minutes[28] = 1;
  minutes[29] = 7;
  EXPECT_EQ(bars("lessons"), lessons);
  EXPECT_EQ(bars("minutes"), minutes);
  EXPECT_EQ(page("lessons/total"), "今天学完 2 课，30天一共 4 课");
  EXPECT_EQ(page("minutes/total"), "今天玩了 7 分钟，30天一共 8 分钟");
  // Lesson 01a was finished with 4, 5 and lastly 3 stars; the row shows the best result, not the
  // latest.
  EXPECT_EQ(page("reading/row0"), "a：读了 2 次，读对 1 次，5 颗星");
  EXPECT_EQ(page("reading/row1"), "o：读了 3 次，读对 1 次，2 颗星");
  // A finished lesson gets its row even when its letter was never read aloud.
  EXPECT_EQ(page("reading/row2"), "e：读了 0 次，读对 0 次，1 颗星");
  EXPECT_EQ(page("reading/row3"), "");
  // Ranked by misses, 3 - 1 = 2 for "o" and 2 - 1 = 1 for "a"; "e" has none and stays out.
  EXPECT_EQ(page("hardest/letters"), "o（2 次）、a（1 次）");
  EXPECT_EQ(page("wrong/chars"), "ma3、lü4");
  EXPECT_TRUE(shown(std::string(kPage) + "/wrong/practice"));

  // Closing goes back to the control centre.
  ASSERT_TRUE(tap(std::string(kPage) + "/closeBtn"));
  EXPECT_FALSE(shown(kPage));
  EXPECT_TRUE(shown("setting/Panel/control"));
}

TEST_F(ParentsPageTest, AnEmptyLogSaysSoAndOffersNoPractice) {
  engine::Random::seed(4);
  start();
  openPage();
  // An empty log still draws all 30 days, each at zero.
  EXPECT_EQ(bars("lessons"), std::vector<float>(30, 0));
  EXPECT_EQ(page("lessons/total"), "今天学完 0 课，30天一共 0 课");
  EXPECT_EQ(page("reading/row0"), "还没有上过课");
  EXPECT_EQ(page("hardest/letters"), "还没有没读好的字母");
  EXPECT_EQ(page("wrong/chars"), "没有认错的字");
  EXPECT_FALSE(shown(std::string(kPage) + "/wrong/practice"));
}

// The practice button opens the literacy game on its wrong-character panel; without the game's
// package on the device it says where to get it and stays.
TEST_F(ParentsPageTest, PracticeOpensTheLiteracyGameOnItsWrongList) {
  engine::Random::seed(6);
  start();
  ASSERT_TRUE(PlayNum::instance);
  PlayNum::instance->CuowuZi = "|m-a3";
  PlayNum::instance->CuowuNum = 1;
  openPage();
  ASSERT_TRUE(tap(std::string(kPage) + "/wrong/practice"));
  EXPECT_TRUE(shown(kPage));
  bool told = false;
  for (const auto& c : host_->calls())
    told = told || (c.method == "showAndroidToast" && !c.args.empty() && c.args[0] == "请先在地图上打开一次识字拼读");
  EXPECT_TRUE(told);

  // The package goes into the data folder while the app is running, so the second tap must notice
  // it without a restart.
  std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
  for (const char* f : {"shizipindu.tesmo", "shizipinduVer.conf"})
    std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(tap(std::string(kPage) + "/wrong/practice"));
  EXPECT_FALSE(shown("setting/Panel"));
  // Loading takes no fixed number of frames, so the test waits for the play button itself.
  ASSERT_TRUE(settleUntil([&] { return shown("loading/Panel/backGround/load_play"); }));
  ASSERT_TRUE(tap("loading/Panel/backGround/load_play"));
  ASSERT_TRUE(settleUntil([&] { return scene() == "shizipindu"; }));
  step(3);
  EXPECT_TRUE(shown("Top/UI/UiWindow/CenTer/cuowu"));
  EXPECT_FALSE(shown("Top/UI/UiWindow/CenTer/tu"));

  // Opened from the map afterwards, the game starts on its first panel again.
  openMap();
  ASSERT_TRUE(loadingMain::instance);
  // openMap() has left the game by now; otherwise scene() would still match and the wait below
  // would end at once. The earlier request for the wrong-character panel must not carry over into
  // this visit.
  loadingMain::instance->loadScenseSyncByName("shizipindu", "", true, "shizipindu");
  ASSERT_TRUE(settleUntil([&] { return scene() == "shizipindu"; }));
  step(3);
  EXPECT_TRUE(shown("Top/UI/UiWindow/CenTer/tu"));
  EXPECT_FALSE(shown("Top/UI/UiWindow/CenTer/cuowu"));
}

// Signing out asks first; the log goes only when "clear" is turned on, and cancelling signs
// nobody out.
class ParentsSignOutTest : public ParentsPageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParentsSignOutTest, KeepsTheLogUnlessTheParentChoosesToClearIt) {
  const bool clear = GetParam();
  engine::Random::seed(5);
  // Stored before the app boots, so it comes up with this user signed in.
  start({{"u_id", "7"}});
  log().lessonFinished("01a", 3, world().time().now());
  openMap();
  ASSERT_TRUE(tap("Canvas/settingBtn"));
  ASSERT_TRUE(answer(kSettingGate, true));

  ASSERT_TRUE(tap("setting/Panel/out"));
  ASSERT_TRUE(shown("setting/Panel/outAsk"));
  ASSERT_TRUE(tap("setting/Panel/outAsk/box/cancel"));
  EXPECT_FALSE(shown("setting/Panel/outAsk"));
  EXPECT_EQ(stored("u_id"), "7");

  ASSERT_TRUE(tap("setting/Panel/out"));
  auto* choice = find("setting/Panel/outAsk/box/clear")->getComponent<engine::Toggle>();
  ASSERT_TRUE(choice);
  EXPECT_FALSE(choice->isOn) << "keeping is the default";
  // The Keep run leaves the switch alone and so depends on its default.
  if (clear) choice->setIsOn(true);
  ASSERT_TRUE(tap("setting/Panel/outAsk/box/confirm"));
  // Four seconds of game time, 256 frames of 1/64 s, for the return to Welcome.
  advance(4);
  EXPECT_EQ(scene(), "Welcome");
  EXPECT_EQ(stored("u_id"), "");
  // The log's own file, read afresh.
  LearningLog again(std::filesystem::path(world().app().persistentDataPath()) / LearningLog::kFile);
  EXPECT_EQ(again.lessons().size(), clear ? 0u : 1u);
}

// The last argument names the runs: false becomes Keep, true becomes Clear.
INSTANTIATE_TEST_SUITE_P(Choice, ParentsSignOutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Clear" : "Keep"; });

}  // namespace pinyin::test
