// The read page's letter strip snapping onto its cells and the loudness meter's frame, on objects
// of the running app.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "games/readWrite/main.h"
#include "games/readWrite/read/microCallback.h"
#include "support/AppFixture.h"

namespace pinyin::test {

TEST(ReadWriteMeter, MeterTimeOfALevelReport) {
  struct Case {
    const char* report;
    std::optional<double> t;
  } cases[] = {{"0", 0.0},      {"30", 0.0},           {"12.5", 0.0},      {"80", 0.5},          {"130", 1.0},
               {"55.5", 0.255}, {"abc", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}};
  for (auto& c : cases) {
    auto t = readWrite::read::meterTime(c.report);
    ASSERT_EQ(t.has_value(), c.t.has_value()) << c.report;
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-9) << c.report;
    }
  }
}

// Every start lands exactly on the nearest multiple of the cell, from either side, in steps of at
// most 10.
TEST(ReadWriteStrip, SnappingLandsOnACellBoundary) {
  struct Case {
    float from, to;
  } cases[] = {{0, 0},     {10, 0},      {-10, 0},   {195, 0},       {-195, 0},
               {205, 400}, {-205, -400}, {390, 400}, {-1190, -1200}, {803, 800}};
  for (auto& c : cases) {
    float x = c.from;
    int steps = 0;
    for (; steps < 100; ++steps) {
      float n = readWrite::snapStep(x, 400, 10);
      EXPECT_LE(std::fabs(n - x), 10.0f);
      if (n == x) break;
      x = n;
    }
    EXPECT_EQ(x, c.to) << c.from;
    EXPECT_EQ(readWrite::snapStep(x, 400, 10), x) << "stays put at " << x;
  }
}

class ReadWriteTest : public AppFixture {};

TEST_F(ReadWriteTest, StripWaitsHalfASecondAfterTheDrag) {
  boot();
  step(2);
  auto* strip = world().createObject("strip");
  auto* content =
      world().createObject("Content", world().createObject("Viewport", world().createObject("zmScroll", strip)));
  content->transform().setLocalPosition({-215, 30, 0});
  auto* m = strip->addComponent<readWrite::main>();
  step(1);
  m->onBeginDrag({});
  step(40);
  EXPECT_EQ(content->transform().localPosition().x, -215);  // no snapping during a drag
  m->onEndDrag({});
  step(20);  // under half a second
  EXPECT_EQ(content->transform().localPosition().x, -215);
  step(60);
  EXPECT_EQ(content->transform().localPosition().x, -400);
  EXPECT_EQ(content->transform().localPosition().y, 30);
}

TEST_F(ReadWriteTest, MeterStandsAtTheReportedLevel) {
  boot();
  step(2);
  auto* holder = world().createObject("meter");
  auto* meter = world().createObject("map", holder);
  auto* anim = meter->addComponent<engine::Animator>();
  engine::AnimatorController c;
  c.states.push_back({});
  c.states.back().name = "level";
  c.states.back().length = 2;
  anim->setController(c);
  auto* cb = holder->addComponent<readWrite::read::microCallback>();
  step(2);
  EXPECT_TRUE(log_->contains("invoke"));
  struct Case {
    const char* report;
    double t;
  } cases[] = {{"80", 0.5}, {"abc", 0.5}, {"30", 0}, {"130", 1}, {"", 1}, {"55", 0.25}};
  for (auto& k : cases) {
    EXPECT_TRUE(world().sendMessage(*holder, "voiceChange", std::string(k.report)));
    step(3);  // frozen: the frame stays
    EXPECT_NEAR(anim->normalizedTime(), k.t, 1e-6) << k.report;
  }
  (void)cb;
}

}  // namespace pinyin::test
