// The read-aloud check driven through the scripted host: permission, loudness reports, answers.
#include "engine/audio/Microphone.h"
#include "lessonkit/MKF.h"
#include "lessonkit/microContrl.h"
#include "support/AppFixture.h"

namespace pinyin::test {

namespace {
class Asker : public engine::Component {
 public:
  std::vector<std::string> passes;
  int fails = 0;
  void Go(std::string report) { passes.push_back(report); }
  void No() { ++fails; }
};
}  // namespace

class ReadAloudTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    world().registry().add<Asker>("Asker").method("Go", &Asker::Go).method("No", &Asker::No);
    boot();
    step(2);
    mic = microContrl::instance.get();
    ASSERT_NE(mic, nullptr);
    asker = world().createObject("asker")->addComponent<Asker>();
  }
  void begin() {
    mic->starRecoder(&asker->object(), "Go", "No");
    EXPECT_EQ(host_->calls().back().method, "initPermission");
    host_->send("Micro", "TostarRecoder");
    step(1);
  }
  void report(const std::string& level) {
    host_->send("mySdk", "voiceCallback", level);
    step(1);
  }
  float meter() { return find("Micro/Mkf/box/map/fill")->getComponent<engine::Image>()->fillAmount; }
  microContrl* mic = nullptr;
  Asker* asker = nullptr;
};

TEST_F(ReadAloudTest, ReportSequences) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;
    bool pass;
    std::string carried;
  } cases[] = {
      {"four loud fail", {"65", "65", "65", "65"}, false, ""},
      {"five loud pass", {"65", "66", "67", "68", "69"}, true, "69"},
      {"the pass carries the loudest report, not the last", {"65", "72.5", "65", "65", "65", "40"}, true, "72.5"},
      {"a loud voice then silence passes with its loudest", {"88", "91", "89", "95", "90", "88", "0"}, true, "95"},
      {"seven loud: the count stops at six", {"61", "61", "61", "61", "61", "61", "61"}, true, "61"},
      {"sixty is not loud", {"60", "60", "60", "60", "60", "60"}, false, ""},
      {"not a number changes nothing but the value", {"65", "65", "65", "65", "abc"}, false, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    asker->passes.clear();
    asker->fails = 0;
    begin();
    ASSERT_TRUE(mic->isRecording);
    EXPECT_TRUE(host_->called("androidRecorderStart"));
    for (auto& r : c.reports) report(r);
    EXPECT_LE(mic->Micro_num, 6);
    advance(5.2);
    EXPECT_FALSE(mic->isRecording);
    if (c.pass) {
      ASSERT_EQ(asker->passes.size(), 1u);
      EXPECT_EQ(asker->passes[0], c.carried);
      EXPECT_EQ(asker->fails, 0);
    } else {
      EXPECT_TRUE(asker->passes.empty());
      EXPECT_EQ(asker->fails, 1);
    }
    EXPECT_EQ(mic->Micro_num, 0);
    advance(2);  // the watchdog was stopped: nothing more arrives
    EXPECT_EQ(asker->fails + static_cast<int>(asker->passes.size()), 1);
  }
}

TEST_F(ReadAloudTest, MeterFloorAndReportsBetweenRecordings) {
  begin();
  report("75");
  EXPECT_FLOAT_EQ(meter(), 0.5f);
  report("35");
  EXPECT_FLOAT_EQ(meter(), 0.5f);  // at the floor the meter keeps its fill
  advance(5.2);
  EXPECT_EQ(asker->fails, 1);
  // A loud report while idle counts toward the next recording.
  report("70");
  EXPECT_EQ(mic->Micro_num, 1);
  begin();
  for (int i = 0; i < 4; ++i) report("70");
  advance(5.2);
  EXPECT_EQ(asker->passes.size(), 1u);
}

TEST_F(ReadAloudTest, DuplicateStartAndIncompleteRegistrations) {
  begin();
  host_->send("Micro", "TostarRecoder");
  step(1);
  EXPECT_TRUE(log_->contains("录音重复调用"));
  mic->stopRecorder();
  microContrl::g.reset();
  host_->send("Micro", "TostarRecoder");
  step(1);
  EXPECT_TRUE(log_->contains("获取回调物体失败"));
  EXPECT_FALSE(mic->isRecording);
  // A destroyed asker fails the start the same way.
  mic->starRecoder(&asker->object(), "Go", "No");
  world().destroy(&asker->object());
  step(1);
  host_->send("Micro", "TostarRecoder");
  step(1);
  EXPECT_EQ(log_->count("获取回调物体失败"), 2u);
}

TEST_F(ReadAloudTest, WatchdogFollowsTheWindowAndOutsideStops) {
  mic->starRecoder(&asker->object(), "Go", "No", 2.0f);
  mic->starRecoder(&asker->object(), "Go", "No", 0);  // refused: the window stays 2 s
  EXPECT_FLOAT_EQ(mic->waitForSecond, 2.0f);
  host_->send("Micro", "TostarRecoder");
  step(1);
  mic->stopRecorder();  // outside stop: no answer
  EXPECT_EQ(asker->fails, 0);
  // A new recording right away is not ended by the old watchdog.
  begin();
  advance(1.0);
  EXPECT_TRUE(mic->isRecording);
  advance(1.3);
  EXPECT_FALSE(mic->isRecording);  // ended by its own 2 s countdown
  EXPECT_EQ(asker->fails, 1);
  advance(3);
  EXPECT_EQ(asker->fails, 1);
}

TEST_F(ReadAloudTest, PermissionTipOnEveryFourthRefusal) {
  for (int i = 0; i < 3; ++i) {
    host_->send("Micro", "AndroidControlTip");
    step(1);
    EXPECT_FALSE(find("Micro/Tip")->activeSelf());
  }
  host_->send("Micro", "AndroidControlTip");
  step(1);
  EXPECT_TRUE(find("Micro/Tip")->activeSelf());
  EXPECT_EQ(mic->microTipNum, 0);
}

TEST_F(ReadAloudTest, ARefusedMicrophoneShowsTheWayOn) {
  mic->AndroidControlTip();  // nobody asked: nothing to go on from
  EXPECT_FALSE(find("Micro/refused")->activeSelf());
  mic->microTipNum = 0;
  host_->setMicrophonePermission(false);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    mic->starRecoder(&asker->object(), "Go", "No");
    step(2);
    EXPECT_TRUE(find("Micro/refused")->activeSelf());    // after every refusal
    EXPECT_EQ(find("Micro/Tip")->activeSelf(), i == 4);  // the tip keeps its own rule
    find("Micro/refused/skip")->getComponent<engine::Button>()->click();
    step(1);
    EXPECT_FALSE(find("Micro/refused")->activeSelf());
    EXPECT_EQ(asker->fails, i);
    EXPECT_TRUE(asker->passes.empty());
  }
  // A permission granted after the skip starts nothing for the answered asker.
  host_->send("Micro", "TostarRecoder");
  step(1);
  EXPECT_FALSE(mic->isRecording);
  EXPECT_EQ(asker->fails, 4);
}

}  // namespace pinyin::test

namespace pinyin::test {

// The engine-microphone meter: no device logs; a device's samples fill the image for 8 seconds.
TEST_F(ReadAloudTest, EngineMicrophoneMeter) {
  auto* meterObj = world().createObject("meter");
  auto* img = meterObj->addComponent<engine::Image>();
  auto* shown = world().createObject("shown");
  shown->setActive(false);
  auto* m = meterObj->addComponent<MKF>();
  m->mkf = img;
  m->game = shown;
  m->gatmkf();
  EXPECT_TRUE(log_->contains("找不到麦克风"));

  bool recording = false;
  engine::Microphone::Source src;
  src.devices = [] { return std::vector<std::string>{"mic0"}; };
  src.start = [&](const std::string&, int, int) { return recording = true; };
  src.end = [&](const std::string&) { recording = false; };
  src.isRecording = [&](const std::string&) { return recording; };
  src.position = [](const std::string&) { return 1000; };
  src.samples = [](const std::string&, int, int count) {
    std::vector<float> v(count, -0.5f);
    v[7] = 0.005f;
    return v;
  };
  engine::Microphone::setSource(src);
  m->gatmkf();
  step(2);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_NEAR(img->fillAmount, 0.005f * 99, 1e-4);
  advance(8.1);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(recording);
  engine::Microphone::setSource({});
}

}  // namespace pinyin::test
