// Lesson a's real package, opened through the loading screen; its steps driven by their scripts.
#include <filesystem>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/drawController.h"
#include "lessonkit/microContrl.h"
#include "lessons/vowels/a/games.h"
#include "lessons/vowels/a/main.h"
#include "lessons/vowels/a/steps.h"
#include "lessons/vowels/a/writing.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using lessonA = pinyin::pinyinIndex::danyunmu::a::main;

// Each test starts from a newly booted app with the lesson's real package open. A fatal assertion
// in SetUp keeps the test body from running, so the helpers below can rely on the lesson being
// there.
class LessonATest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    // Both files are put in the data directory before boot. Overwriting lets a copy left there be
    // replaced instead of failing the setup.
    for (const char* f : {"01a.tesmo", "01aVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("01a", "", true, "01a");
    // The wait is capped at 600 rounds, so a lesson that never opens fails the scene check below
    // instead of hanging.
    for (int i = 0; i < 600 && scene() != "01a"; ++i) step(1);
    ASSERT_EQ(scene(), "01a");
    step(2);
    ASSERT_TRUE(lessonA::instance);
  }
  lessonA& lesson() { return *lessonA::instance; }
  // Walks the lesson to child `index` through its own advance.
  void goToStep(int index) {
    while (lesson().thisStep <= index) lesson().nextScense();
    // The loop leaves thisStep above index, because thisStep names the child that the next advance
    // will show. It only walks forward: an index already passed changes nothing.
    step(2);
  }
  // With no score bar the result is -1, so a missing bar cannot pass for a count of zero stars.
  int stars() { return scoreMain::instance ? scoreMain::instance->scoreNum : -1; }
};

// A report must be above 70 to count: 71 passes, 70 does not. The step closes after one counted
// pass or two failed attempts, and later answers change neither counter.
TEST_F(LessonATest, ReadAloudAnswers) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;  // "fail" or a pass report
    // speakTime counts passes and time counts failed attempts, so "70" then "80" gives 1 and 1.
    int speakTime, time;
    bool movedOn;
  } cases[] = {
      {"a loud pass moves on", {"71"}, 1, 0, true},
      {"a pass at 70 is a failed attempt: try again", {"70"}, 0, 1, false},
      {"a pass whose report is not a number is a failed attempt", {"loud"}, 0, 1, false},
      {"two quiet passes move on", {"70", "65"}, 0, 2, true},
      {"a quiet pass, then a loud one", {"70", "80"}, 1, 1, true},
      {"a quiet pass, then a failure move on", {"62", "fail"}, 0, 2, true},
      {"one failure tries again", {"fail"}, 0, 1, false},
      {"two failures move on", {"fail", "fail"}, 0, 2, true},
      {"a third answer after two failures is ignored", {"fail", "fail", "fail", "90"}, 0, 2, true},
      {"a second pass is ignored", {"80", "95"}, 1, 0, true},
  };
  goToStep(2);
  auto* read = find("lesson/step03_read");
  ASSERT_TRUE(read && read->activeSelf());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one open lesson, so counters and recorder flags left by the case before must
    // be cleared first.
    lesson().speakTime = lesson().time = 0;
    GoodGame::instance->kaikou = 0;
    lesson().recorderIsChange = lesson().recorderIsStop = false;
    // Setting thisStep back to 2 makes the next advance show the read-aloud step again, even if
    // the last case closed it.
    lesson().thisStep = 2;
    lesson().nextScense();
    step(1);
    for (auto& a : c.answers) {
      if (a == "fail")
        lesson().voiceCompleteCallback();
      else
        lesson().voiceChangeCallback(a);
      advance(8);  // the answer's clip, and a retry after "try again"
    }
    EXPECT_EQ(lesson().speakTime, c.speakTime);
    EXPECT_EQ(lesson().time, c.time);
    EXPECT_EQ(!read->activeSelf(), c.movedOn);
    EXPECT_EQ(GoodGame::instance->kaikou, lesson().speakTime);
    // A case that ends in "try again" can leave a recording running, which must not reach into the
    // next case.
    if (microContrl::instance) microContrl::instance->stopRecorder();
  }
}

// An empty list gives no index, a single praise gives 0, and a longer list leaves out its last
// entry: three praises give 0 or 1.
TEST_F(LessonATest, TheFinalDragNeverPicksTheLastPraise) {
  using pinyin::pinyinIndex::danyunmu::a::a09::touchCallback;
  EXPECT_FALSE(touchCallback::praiseIndex(0));
  // The fixed seed makes the draws below the same on every run.
  engine::Random::seed(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(touchCallback::praiseIndex(1), 0u);
  std::set<size_t> seen;
  for (int i = 0; i < 200; ++i) seen.insert(*touchCallback::praiseIndex(3));
  EXPECT_EQ(seen, (std::set<size_t>{0, 1}));
}

TEST_F(LessonATest, AnEmptyPraiseListStillOpensTheRating) {
  goToStep(7);
  lesson().touchComp.clear();
  auto* letter = find("lesson/step08_drag/letter");
  ASSERT_TRUE(letter);
  // The handler is called directly, so no drag is played. With no praise to choose, the rating,
  // the tap count and the star must still come.
  letter->getComponent<pinyin::pinyinIndex::danyunmu::a::a09::touchCallback>()->touchComp();
  advance(5);
  EXPECT_TRUE(find("xingxing/panel")->activeSelf());
  EXPECT_EQ(lesson().tapTime, 1);
  EXPECT_EQ(stars(), 1);
}

// The star total goes from 1 to 3 on the second stroke, while tapTime rises by one for each
// stroke.
TEST_F(LessonATest, TheSecondStrokeOfTheLetterGivesTwoStars) {
  goToStep(5);
  auto* writing = find("lesson/step06_write");
  ASSERT_TRUE(writing && writing->activeSelf());
  auto* handlers = writing->getComponent<pinyin::pinyinIndex::danyunmu::a::a07::bihuaCallBack>();
  handlers->bihua1Comp();
  advance(10);  // the praise clip, then the next stroke
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(drawController::instance->currentBiHua, 2);
  handlers->bihua2Comp();
  advance(10);
  EXPECT_EQ(stars(), 3);
  EXPECT_EQ(lesson().tapTime, 2);
  EXPECT_FALSE(writing->activeSelf());
  EXPECT_TRUE(find("lesson/step07_rock")->activeSelf());
}

// videoPause is a toggle: the first call stops the video and shows the play face, the second
// resumes it and brings the pause face back.
TEST_F(LessonATest, PausingTheVideoSwapsTheButtonFace) {
  auto* video = find("lesson/step01_video/video");
  auto* face = find("lesson/step01_video/control2/pinyin_stop")->getComponent<engine::Image>();
  auto* ctrl = video->getComponent<pinyin::pinyinIndex::danyunmu::a::video::videoController>();
  step(5);
  ASSERT_TRUE(ctrl->player->isPlaying());
  ctrl->videoPause();
  EXPECT_FALSE(ctrl->player->isPlaying());
  EXPECT_EQ(face->sprite, lesson().videoPlaySprite);
  ctrl->videoPause();
  step(3);
  EXPECT_TRUE(ctrl->player->isPlaying());
  EXPECT_EQ(face->sprite, lesson().videoPauseSprite);
}

TEST_F(LessonATest, AdvancingPastTheLastStepChangesNothing) {
  int last = static_cast<int>(find("lesson")->childCount()) - 1;
  // This is the highest index goToStep can take: thisStep stops rising after the last child, so a
  // larger one would loop forever.
  goToStep(last);
  int at = lesson().thisStep;
  lesson().nextScense();
  EXPECT_EQ(lesson().thisStep, at);
  EXPECT_TRUE(find("lesson/goodgame")->activeSelf());
}

}  // namespace pinyin::test
