// Access rules, the played marks, tap pacing and the parents' dialog, on the real map scene.
#include "engine/ui/Controls.h"
#include "progress/PlayNum.h"
#include "progress/PlaySetting.h"
#include "progress/TipNum.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Tests the lesson rules on the loaded map: which lessons carry a played mark, which may be
// opened, how soon taps are accepted and what the parents' dialog changes. The record holds the
// state they share: TipNum reads the played list and limits from it, and the dialog writes limits
// to it. SetUp takes both pointers only after the map has been loaded and stepped.
class RulesTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    world().loadScene("pinyin_map");
    step(2);
    ASSERT_EQ(scene(), "pinyin_map");
    tips = TipNum::instance.get();
    record = PlayNum::instance.get();
    ASSERT_TRUE(tips && record);
  }
  // The list is written first because tipRenew sets the marks from it.
  void played(const std::string& names) {
    record->alreadyPlayscName = names;
    tips->tipRenew("pinyin_map");
  }
  TipNum* tips = nullptr;
  PlayNum* record = nullptr;
};

TEST_F(RulesTest, MarksFollowTheRecord) {
  // The marks lie in lesson order, with lesson 01 at index 0 and lesson 63 at index 62.
  EXPECT_EQ(tips->tipNameAll.size(), 63u);
  EXPECT_EQ(tips->tipNameAll[0]->name(), "tip_01a");
  EXPECT_EQ(tips->tipNameAll[62]->name(), "tip_63ying");
  played("01a24zh");
  EXPECT_TRUE(find("tip_01a")->activeSelf());
  EXPECT_TRUE(find("tip_24zh")->activeSelf());
  EXPECT_FALSE(find("tip_02o")->activeSelf());
  tips->tipRenew("01a");  // only the map renews
  // With the list now empty, a real renewal would switch the mark off. That it stays on shows the
  // call with a lesson name changed nothing.
  record->alreadyPlayscName.clear();
  tips->tipRenew("01a");
  EXPECT_TRUE(find("tip_01a")->activeSelf());
}

TEST_F(RulesTest, CanPlayTable) {
  // Joining all scene names gives a played list in the record's own form, with every lesson done.
  std::string all;
  for (auto& s : record->scenesName) all += s;
  // The result is 1 when the lesson may start, 0 when order refuses it and -1 when the daily
  // allowance does. After 01a02o03e the next lesson is 04i: a count of 0 out of 2 gives 1, 2 out
  // of 2 gives -1, and 05u gives 0. Replaying 03e ignores the count only while the in-order rule
  // is on.
  struct Case {
    const char* name;
    std::string playedNames;
    bool inOrder, allowance;
    int can, count;
    std::string scene;
    int expected;
  } cases[] = {
      {"first lessons always open", "", true, true, 2, 2, "02o", 1},
      {"frontier goes to the daily check", "01a02o03e", true, true, 2, 0, "04i", 1},
      {"frontier over allowance", "01a02o03e", true, true, 2, 2, "04i", -1},
      {"played lesson skips the daily check", "01a02o03e", true, true, 2, 2, "03e", 1},
      {"beyond the frontier", "01a02o03e", true, true, 2, 0, "05u", 0},
      {"everything played", all, true, true, 2, 2, "63ying", 1},
      {"in-order off: replay counts", "01a02o03e", false, true, 2, 2, "03e", -1},
      {"no allowance: only order refuses", "01a02o03e", true, false, 2, 9, "04i", 1},
      {"no allowance, out of order", "01a02o03e", true, false, 2, 9, "06v", 0},
  };
  for (auto& c : cases) {
    played(c.playedNames);
    record->isalreadyPlayscName = c.inOrder;
    record->iscanNnm = c.allowance;
    record->canNnm = c.can;
    record->PlayNnm = c.count;
    EXPECT_EQ(tips->CanPlay(c.scene), c.expected) << c.name;
  }
}

TEST_F(RulesTest, TapsWithinTwoSecondsOfOpeningAreIgnored) {
  // isClick is true when a tap would be accepted. The steps total 1.5 s, still closed, and then
  // 2.1 s, open.
  EXPECT_FALSE(tips->isClick);
  advance(1.5);
  EXPECT_FALSE(tips->isClick);
  advance(0.6);
  EXPECT_TRUE(tips->isClick);
  // Clearing the flag starts a new wait of two seconds: closed after 1.0 s, open again after 2.1
  // s.
  tips->isClick = false;  // an accepted tap
  advance(1.0);
  EXPECT_FALSE(tips->isClick);
  advance(1.1);
  EXPECT_TRUE(tips->isClick);
}

TEST_F(RulesTest, DialogFourthEntryAndCloseWithoutConfirm) {
  auto* dialog = PlaySetting::instance.get();
  ASSERT_NE(dialog, nullptr);
  auto* dropdown = dialog->dropdown.get();
  auto* toggle = dialog->toggle.get();
  ASSERT_TRUE(dropdown && toggle);
  EXPECT_FALSE(find("Canvas/PlaySetting/Panel")->activeSelf());

  dialog->openThis();
  // The entry index is canNnm minus 1 for the first three entries; index 3 turns the limit off
  // through iscanNnm.
  EXPECT_EQ(dropdown->value, 1);  // canNnm 2 is the entry "2"
  dropdown->setValue(3);          // no limit
  toggle->setIsOn(false);
  // Choices stay in the widgets until this call copies them to the record and closes the panel.
  dialog->renderPlay();
  EXPECT_FALSE(record->iscanNnm);
  EXPECT_FALSE(record->isalreadyPlayscName);
  EXPECT_FALSE(find("Canvas/PlaySetting/Panel")->activeSelf());
  dialog->openThis();
  EXPECT_EQ(dropdown->value, 3);
  EXPECT_FALSE(toggle->isOn);

  // Choices thrown away by closing.
  dropdown->setValue(0);
  toggle->setIsOn(true);
  dialog->closeThis();
  EXPECT_FALSE(record->iscanNnm);
  EXPECT_FALSE(record->isalreadyPlayscName);
  // Opening loads the widgets from the record again, so the discarded entry 0 and the switched-on
  // toggle are gone.
  dialog->openThis();
  EXPECT_EQ(dropdown->value, 3);
  EXPECT_FALSE(toggle->isOn);

  // Index 2 means three lessons a day, and choosing a numbered entry also turns the limit back on.
  dropdown->setValue(2);
  toggle->setIsOn(true);
  dialog->renderPlay();
  EXPECT_TRUE(record->iscanNnm);
  EXPECT_EQ(record->canNnm, 3);
  EXPECT_TRUE(record->isalreadyPlayscName);
}

TEST_F(RulesTest, NoticesOpenAndClose) {
  EXPECT_FALSE(find("Canvas/TipNum/overWindow")->activeSelf());
  tips->openoverWindow();
  tips->openTipSetting();
  EXPECT_TRUE(find("Canvas/TipNum/overWindow")->activeSelf());
  EXPECT_TRUE(find("Canvas/TipNum/settingWindow")->activeSelf());
  auto* close = find("Canvas/TipNum/overWindow/box/close");
  // A press and release on the same object make a click, so this also tests that the scene's close
  // button is wired to its window.
  world().events().pressObject(world(), *close, {});
  world().events().releaseObject(world(), close, {});
  EXPECT_FALSE(find("Canvas/TipNum/overWindow")->activeSelf());
}

}  // namespace pinyin::test
