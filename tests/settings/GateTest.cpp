// The parental gates: distinct draws, the questions, right and wrong answers, closing the box.
#include <algorithm>
#include <set>

#include "SettingFixture.h"
#include "settings/settingMain.h"

namespace pinyin::test {

// size is the expected length: count if the range holds enough numbers, otherwise 0. {10, 1, 10}
// uses up the whole range, {11, 1, 10} asks for one too many, and {3, 9, 1} has its bounds
// reversed.
TEST(GetRandomArray, DrawsDistinctNumbersInRange) {
  struct Case {
    int count, min, max;
    size_t size;
  } cases[] = {{6, 0, 30, 6}, {2, 1, 9, 2}, {10, 1, 10, 10}, {1, 5, 5, 1}, {0, 1, 9, 0}, {11, 1, 10, 0}, {3, 9, 1, 0}};
  // Quiet mode does not hide messages from the capture: the one for 11 numbers is still found
  // after the loop.
  engine::Log::setQuiet(true);
  engine::LogCapture log;
  for (auto& c : cases) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      engine::Random::seed(seed);
      auto v = GetRandomArray(c.count, c.min, c.max);
      ASSERT_EQ(v.size(), c.size) << c.count << " of " << c.min << ".." << c.max;
      // A set drops repeats, so equal sizes mean that the drawn numbers all differ.
      EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), v.size());
      for (int x : v) EXPECT_TRUE(x >= c.min && x <= c.max) << x;
    }
  }
  EXPECT_TRUE(log.contains("GetRandomArray: cannot draw 11 distinct numbers from 1 to 10"));
  engine::Log::setQuiet(false);
}

class GateTest : public SettingFixture {
 protected:
  // Sets q, so a test calls this after start() and before it reads the question.
  void openGate() {
    openMap();
    ASSERT_TRUE(tap("Canvas/settingBtn"));
    ASSERT_TRUE(shown(kSettingGate));
    q = question(kSettingGate);
    ASSERT_NE(q, nullptr);
  }
  gateQuestion* q = nullptr;
};

TEST_F(GateTest, EveryQuestionHasDistinctFactorsAndItsProductOnAButton) {
  engine::Random::seed(21);
  start();
  openGate();
  std::set<int> products;
  for (int i = 0; i < 400; ++i) {
    // createNumber draws the question and renderNumber puts it on the labels, so the texts are
    // compared after both.
    q->createNumber();
    q->renderNumber();
    int x = q->left(), y = q->right();
    EXPECT_NE(x, y);
    EXPECT_TRUE(x >= 1 && x <= 9 && y >= 1 && y <= 9);
    EXPECT_EQ(text(std::string(kSettingGate) + "/control/left"), std::to_string(x));
    EXPECT_EQ(text(std::string(kSettingGate) + "/control/right"), std::to_string(y));
    ASSERT_EQ(q->numberList.size(), 6u);
    EXPECT_NE(std::find(q->numberList.begin(), q->numberList.end(), x * y), q->numberList.end());
    // The buttons are named from number1 while numberList starts at index 0, hence n - 1.
    for (int n = 1; n <= 6; ++n)
      EXPECT_EQ(text(std::string(kSettingGate) + "/numbers/number" + std::to_string(n) + "/Text"),
                std::to_string(q->numberList[n - 1]));
    products.insert(x * y);
  }
  // Two different factors from 1 to 9 give at least 1 × 2 = 2 and at most 8 × 9 = 72.
  EXPECT_GE(*products.begin(), 2);
  EXPECT_LE(*products.rbegin(), 72);
}

TEST_F(GateTest, WrongAnswerRenewsTheQuestionAndKeepsTheGate) {
  engine::Random::seed(4);
  start();
  openGate();
  for (int i = 0; i < 20; ++i) {
    auto before = q->numberList;
    int bx = q->left(), by = q->right();
    int n = buttonFor(kSettingGate, false);
    ASSERT_NE(n, 0);
    // Read before the tap, because a wrong answer draws a new question and numberList may then
    // hold other numbers.
    int chosen = q->numberList[n - 1];
    ASSERT_TRUE(tap(std::string(kSettingGate) + "/numbers/number" + std::to_string(n)));
    EXPECT_TRUE(shown(kSettingGate));
    EXPECT_TRUE(shown("setting/Panel/hei"));
    EXPECT_EQ(text(std::string(kSettingGate) + "/control/value"), std::to_string(chosen));
    // One changed part is enough, since a new draw may repeat a factor by chance.
    EXPECT_TRUE(before != q->numberList || bx != q->left() || by != q->right());
  }
  ASSERT_TRUE(answer(kSettingGate, true));
  EXPECT_FALSE(shown("setting/Panel/jzyz"));
  EXPECT_FALSE(shown("setting/Panel/hei"));
}

TEST_F(GateTest, ADistractorEqualToTheProductIsAccepted) {
  engine::Random::seed(9);
  start();
  openGate();
  int product = q->left() * q->right();
  int wrong = buttonFor(kSettingGate, false);
  ASSERT_NE(wrong, 0);
  // Two buttons now carry the product. Tapping the one that was wrong closes the gate, so the
  // number decides and not the button's position.
  q->numberList[wrong - 1] = product;
  q->renderNumber();
  ASSERT_TRUE(tap(std::string(kSettingGate) + "/numbers/number" + std::to_string(wrong)));
  EXPECT_FALSE(shown("setting/Panel/jzyz"));
}

TEST_F(GateTest, ClosingTheSettingsGateNeverCreatesALimit) {
  struct Case {
    const char* limit;
    const char* after;
  } cases[] = {{"", ""}, {"500", "0"}};
  // An empty limit must stay empty, while a stored 500 becomes 0. The fixture is rebuilt by hand
  // so that each case starts the app with its own stored value.
  for (auto& c : cases) {
    TearDown();
    SetUp();
    start({{"TimeOutStorage", c.limit}});
    openGate();
    world().sendMessage(*find("setting/Panel/jzyz"), "closeJzyzBox");
    step(1);
    EXPECT_FALSE(shown("setting/Panel"));
    EXPECT_EQ(stored("TimeOutStorage"), c.after) << "limit " << c.limit;
  }
}

}  // namespace pinyin::test
