// The recording panel's loudness meter: each report puts the meter's animation at report / 100,
// so the level picture shown is the frame its clip holds there.
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "lessonkit/microContrl.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class MeterTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    mic = microContrl::instance.get();
    ASSERT_NE(mic, nullptr);
    asker = world().createObject("asker");
  }
  void begin() {
    mic->starRecoder(asker, "Go", "No");
    host_->send("Micro", "TostarRecoder");
    step(1);
    ASSERT_TRUE(mic->isRecording);
  }
  void report(const std::string& level) {
    host_->send("mySdk", "voiceCallback", level);
    step(1);
  }
  const engine::Sprite* shown() {
    auto* img = find("Micro/Mkf/box/map/level")->getComponent<engine::Image>();
    return img ? img->sprite.get() : nullptr;
  }
  std::shared_ptr<engine::Sprite> frame(int k) {
    return world().resources().load<engine::Sprite>("framwork/Micro/meter/level" + std::to_string(k));
  }
  microContrl* mic = nullptr;
  engine::SceneObject* asker = nullptr;
};

TEST_F(MeterTest, AReportShowsTheClipFrameAtItsNormalizedTime) {
  auto* anim = find("Micro/Mkf/box/map")->getComponent<engine::Animator>();
  ASSERT_TRUE(anim);
  begin();
  EXPECT_EQ(shown(), frame(0).get()) << "a recording starts on the quiet frame";
  struct Case {
    const char* report;
    double time;  // normalized
    int frame;    // level picture of the clip at that time
  } cases[] = {
      {"30", 0.3, 1},                                       // below the fill's floor, the level still shows it
      {"80", 0.8, 4}, {"59.9", 0.599, 2}, {"120", 1.2, 5},  // past the end: the last frame
      {"0", 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.report);
    report(c.report);
    EXPECT_NEAR(anim->normalizedTime(), c.time, 1e-6);
    ASSERT_TRUE(frame(c.frame));
    EXPECT_EQ(shown(), frame(c.frame).get());
    step(10);
    EXPECT_EQ(shown(), frame(c.frame).get()) << "the meter stands on its frame between reports";
  }
  report("abc");
  EXPECT_EQ(shown(), frame(0).get()) << "a report that is not a number moves nothing";

  // The loudness fill keeps its own rule beside the level picture.
  report("75");
  EXPECT_FLOAT_EQ(find("Micro/Mkf/box/map/fill")->getComponent<engine::Image>()->fillAmount, 0.5f);
  EXPECT_EQ(shown(), frame(3).get());

  // Stopping puts the meter back on its first frame; the next recording starts there too.
  mic->stopRecorder();
  step(1);
  begin();
  EXPECT_EQ(shown(), frame(0).get());
}

}  // namespace pinyin::test
