// The lessons o, e, i, u and ü: direct recording, the read-aloud answers of each lesson, the
// letters to tap, the clothes, the fish, the garment drag, the video step and the final drag.
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/video/VideoClip.h"
#include "lessonkit/microContrl.h"
#include "lessons/vowels/e/LessonE.h"
#include "lessons/vowels/i/LessonI.h"
#include "lessons/vowels/o/LessonO.h"
#include "lessons/vowels/u/LessonU.h"
#include "lessons/vowels/v/LessonV.h"
#include "support/AppFixture.h"

namespace pinyin::test {

namespace danyunmu = pinyin::pinyinIndex::danyunmu;

// Drives the vowel lesson scripts on small lessons put together by hand in a booted app, without
// loading a lesson scene. lesson() builds a root with numbered step children and the lesson's main
// component; a test then adds the script it is about to one of the steps. Input comes in as direct
// calls, object messages or microphone levels sent through host_, and the tests move time on with
// step() and advance(). The outcome is mostly read from currentScenseIndex, which tells whether
// the lesson moved on.
class VowelLessonsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
  }
  // A lesson object of `steps` children under a fresh root; child 0 shown.
  template <typename Main>
  Main* lesson(int steps) {
    auto* root = world().createObject("lesson");
    for (int k = 0; k < steps; ++k) world().createObject("step" + std::to_string(k), root)->setActive(k == 0);
    // The steps exist before the main component is added, so they are already in place when it
    // starts.
    auto* m = root->addComponent<Main>();
    step(1);
    return m;
  }
  // Returns the base type, so the builders of all lessons have the same signature and the
  // read-aloud table can hold them as one kind of member pointer.
  template <typename Main>
  vowels::familyMain* lessonOf(int steps) {
    return lesson<Main>(steps);
  }
  static std::shared_ptr<engine::AudioClip> clip(double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->length = seconds;
    return c;
  }
  engine::SceneObject* stepOf(vowels::familyMain* m, int k) { return m->object().child(static_cast<size_t>(k)); }
  int shown(vowels::familyMain* m) {
    for (size_t k = 0; k < m->object().childCount(); ++k)
      if (m->object().child(k)->activeSelf()) return static_cast<int>(k);
    return -1;
  }
  // Counts over everything the host has recorded so far. A test that needs the calls of one case
  // takes a count beforehand and compares with it.
  int hostCalls(const std::string& method) {
    int n = 0;
    for (auto& c : host_->calls()) n += c.method == method;
    return n;
  }
  // The level travels as text, so cases can also send words or an empty string. The frame
  // afterwards lets the lesson react before the next level arrives.
  void report(const std::string& level) {
    host_->send("mySdk", "voiceCallback", level);
    step(1);
  }
};

TEST_F(VowelLessonsTest, DirectRecordingGivesTwoWindowsOfFiveSeconds) {
  // The rows pin the limit from both sides: 70 fails and 71 passes. A level counts only if it can
  // be read as a number, and in the u step only as a whole number, so 75.5 is dropped there
  // although it is loud enough.
  struct Case {
    const char* name;
    bool wholeNumbers;  // the u step
    std::vector<std::string> first, second;
    bool passed;
    // Sums of what happens in turn: 5 s for a window, 1 s for mcir__good after a pass, 2 s for
    // micro_no between the windows. A pass in the second window takes 5 + 2 + 5 + 1 = 13 s, while
    // a second failure moves on at 12 s with no clip after it. A loud first window still runs its
    // full 5 s.
    double movesOnAfter;                  // seconds after the first window opens
    std::vector<std::string> early = {};  // before the window opens (the lesson still asking)
  } cases[] = {
      {"loud in the first window", false, {"50", "71"}, {}, true, 5 + 1},
      {"seventy is not loud: two windows, no pass", false, {"70", "70"}, {"65"}, false, 5 + 2 + 5},
      {"loud only in the second window", false, {"30"}, {"90"}, true, 5 + 2 + 5 + 1},
      {"text that is not a number is ignored", false, {"loud", ""}, {"abc"}, false, 5 + 2 + 5},
      {"whole numbers only: 75.5 is not read", true, {"75.5"}, {"75.5"}, false, 5 + 2 + 5},
      {"whole numbers: 75 passes", true, {"75"}, {}, true, 5 + 1},
      {"loud while the step still asks is not the answer", false, {"40"}, {"50"}, false, 5 + 2 + 5, {"95"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lesson of the previous case goes first, with a frame to finish its removal, because the
    // next one is built under the same name.
    if (auto* old = world().findPath("lesson")) world().destroy(old);
    step(1);
    auto* m = lesson<danyunmu::o::main>(3);
    m->mcir__good = clip(1);
    m->micro_no = clip(2);
    auto* rec = stepOf(m, 1);
    auto* map = world().createObject("map", rec);
    auto* meter = map->addComponent<engine::Animator>();
    // The script is added while its step is still hidden, before nextScense() shows it. The cast
    // gives both branches of the choice a common pointer type.
    vowels::microCallback* mic =
        c.wholeNumbers ? static_cast<vowels::microCallback*>(rec->addComponent<danyunmu::u::microCallback>())
                       : rec->addComponent<danyunmu::o::microCallback>();
    int starts = hostCalls("androidRecorderStart");
    m->nextScense();
    step(1);
    EXPECT_EQ(m->speakTime, 1);
    // The animator on map stands still while the step is asking.
    EXPECT_FLOAT_EQ(meter->speed, 0);
    EXPECT_GE(hostCalls("androidRecorderStart"), starts + 1);
    for (auto& r : c.early) report(r);
    // The window opens once the step's ask has had its moment (nothing sounds here).
    advance(vowels::microCallback::kAskStart);
    for (auto& r : c.first) report(r);
    double t = 0;
    if (!c.second.empty()) {
      // 7.05 is 5 s of window, 2 s of micro_no and a small margin, so the next levels fall into
      // the second window. The assignment keeps the time used for the sum below.
      advance(t = 7.05);  // the try-again clip, then the second window
      for (auto& r : c.second) report(r);
    }
    EXPECT_EQ(mic->isResoleRecorder, c.passed);
    // Stops 0.2 s short of the expected moment, then steps over it. For a pass in the second
    // window that is 13 - 7.05 - 0.2 = 5.75 s with the index still 1, and 0.4 s later it is 2. The
    // margin also takes up the frames spent in report(), which t leaves out.
    advance(c.movesOnAfter - t - 0.2);
    EXPECT_EQ(m->currentScenseIndex, 1) << "not before its time";
    advance(0.4);
    EXPECT_EQ(m->currentScenseIndex, 2);
    EXPECT_GE(hostCalls("androidRecorderPause"), 1);
  }
}

TEST_F(VowelLessonsTest, AdvancingPastTheLastStepChangesNothing) {
  auto* m = lesson<danyunmu::e::main>(2);
  m->nextScense();
  // Index 1 is the last of two steps, so this call finds no next one: it logs that and leaves the
  // index and the shown step as they were.
  m->nextScense();
  EXPECT_EQ(m->currentScenseIndex, 1);
  EXPECT_TRUE(stepOf(m, 1)->activeSelf());
  EXPECT_TRUE(log_->contains("没有下一步了"));
}

TEST_F(VowelLessonsTest, ReadAloudAnswersPerLesson) {
  // Each lesson's animation script answers the read-aloud check: how many attempts a child gets
  // and what a pass does.
  struct Case {
    const char* name;
    // A function object, because each row adds a different component type.
    std::function<void(engine::SceneObject&)> add;
    vowels::familyMain* (VowelLessonsTest::*make)(int);
    std::string pass, fail;
    int attempts;  // failures until the lesson moves on
  } cases[] = {
      {"o moves on at either answer", [](auto& o) { o.template addComponent<danyunmu::o::anim>(); },
       &VowelLessonsTest::lessonOf<danyunmu::o::main>, "microChange", "microStop", 1},
      {"e gives three attempts", [](auto& o) { o.template addComponent<danyunmu::e::anim>(); },
       &VowelLessonsTest::lessonOf<danyunmu::e::main>, "voiceChange", "voiceStop", 3},
      {"i moves on at once", [](auto& o) { o.template addComponent<danyunmu::i::anim>(); },
       &VowelLessonsTest::lessonOf<danyunmu::i::main>, "voiceChange", "voiceStop", 1},
      {"u gives three attempts", [](auto& o) { o.template addComponent<danyunmu::u::anim>(); },
       &VowelLessonsTest::lessonOf<danyunmu::u::main>, "microChange", "microStop", 3},
  };
  for (auto& c : cases) {
    for (bool passes : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (passes ? " (pass)" : " (fail)"));
      if (auto* old = world().findPath("lesson")) world().destroy(old);
      step(1);
      auto* m = (this->*c.make)(3);
      auto* ev = world().createObject("anim", stepOf(m, 0));
      c.add(*ev);
      step(1);
      // Every attempt asks the host for permission once, so this count stands for the number of
      // attempts. It starts from here because earlier cases have already added to it.
      int asked = hostCalls("initPermission");
      world().sendMessage(*ev, "openMicro");
      EXPECT_EQ(hostCalls("initPermission"), asked + 1);
      EXPECT_EQ(microContrl::g.get(), ev);
      if (passes) {
        world().sendMessage(*ev, c.pass, std::string("80"));
        EXPECT_EQ(m->currentScenseIndex, 1);
        continue;
      }
      const size_t tries = log_->count("再读一次");
      // Covers every failure but the last, so with one attempt it does not run. With three, k = 1
      // finds asked + 1 requests right after the failure and asked + 2 once the voice has ended; k
      // = 2 finds asked + 2, then asked + 3. The third failure, after the loop, moves the lesson
      // on.
      for (int k = 1; k < c.attempts; ++k) {
        world().sendMessage(*ev, c.fail);
        EXPECT_EQ(m->currentScenseIndex, 0);
        // The try-again voice first, then the next attempt.
        EXPECT_EQ(log_->count("再读一次"), tries + k);
        EXPECT_EQ(hostCalls("initPermission"), asked + k);
        advance(vowels::lengthOf(m->micro_no) + 0.3);
        EXPECT_EQ(hostCalls("initPermission"), asked + 1 + k) << "asks again";
      }
      world().sendMessage(*ev, c.fail);
      EXPECT_EQ(m->currentScenseIndex, 1);
      world().sendMessage(*ev, c.fail);  // the step is gone: nothing more happens
      EXPECT_EQ(m->currentScenseIndex, 1);
    }
  }
}

TEST_F(VowelLessonsTest, FourTappedLettersMoveLessonIOn) {
  auto* m = lesson<danyunmu::i::main>(2);
  auto* s = stepOf(m, 0)->addComponent<danyunmu::i::I03Main>();
  std::vector<danyunmu::i::iClick*> letters;
  for (int k = 0; k < 4; ++k) {
    auto* l = world().createObject("i" + std::to_string(k), &s->object());
    l->setActive(false);
    s->IList.emplace_back(l);
    letters.push_back(l->addComponent<danyunmu::i::iClick>());
  }
  step(1);
  letters[0]->pressed();
  EXPECT_EQ(m->tapTime, 0) << "before the animation stops the letters do nothing";
  // Shows all four letters and makes presses count from now on.
  s->animStop();
  for (auto& o : s->IList) EXPECT_TRUE(o->activeSelf());
  for (int k = 0; k < 3; ++k) letters[static_cast<size_t>(k)]->pressed();
  letters[0]->pressed();  // again: only the count is looked at
  // There were four presses since the animation stopped, but letter 0 was pressed twice and counts
  // once, so the total is 3 and the step stays.
  EXPECT_EQ(m->tapTime, 3);
  EXPECT_EQ(m->currentScenseIndex, 0);
  EXPECT_TRUE(log_->contains("error=="));  // a letter without an animated child is logged
  letters[3]->pressed();
  EXPECT_EQ(s->tapTime, 4);
  EXPECT_EQ(m->currentScenseIndex, 1);
  EXPECT_FALSE(s->IList[3]->activeSelf());
}

TEST_F(VowelLessonsTest, ClothesGameShowsEachGarmentAndMovesOnAfterTheLast) {
  auto* m = lesson<danyunmu::i::main>(2);
  auto* stepObj = stepOf(m, 0);
  auto* game = stepObj->addComponent<danyunmu::i::i02::touchCallback>();
  for (int k = 1; k <= 3; ++k) {
    game->clothList.emplace_back(world().createObject("dym_i_yifu" + std::to_string(k), stepObj));
    world().createObject("dym_e_bg_yifu" + std::to_string(k), stepObj);
    world().createObject("dym_i_yifu" + std::to_string(k) + "_z", stepObj)->setActive(false);
  }
  step(1);
  // Numbers start at 1 and match the ends of the object names. Each touch hides the dym_e_bg_
  // object and shows the _z one; 2 comes before 1 because the order of these two must not matter.
  for (int k : {2, 1}) {
    game->touchComp(k);
    EXPECT_FALSE(stepObj->find("dym_e_bg_yifu" + std::to_string(k))->activeSelf());
    EXPECT_TRUE(stepObj->find("dym_i_yifu" + std::to_string(k) + "_z")->activeSelf());
  }
  // The pointer is tested first, so a missing object gives a failed check and not a crash.
  EXPECT_TRUE(stepObj->find("dym_i_yifu3_z") && !stepObj->find("dym_i_yifu3_z")->activeSelf());
  EXPECT_EQ(m->currentScenseIndex, 0);
  game->touchComp(3);
  EXPECT_EQ(m->currentScenseIndex, 1);
  EXPECT_EQ(m->tapTime, 3);
}

TEST_F(VowelLessonsTest, FishIsCaughtOnlyOncePerChange) {
  auto* m = lesson<danyunmu::v::main>(3);
  auto* fish = stepOf(m, 0)->addComponent<danyunmu::v::v02::scense02Main>();
  fish->fishClick();
  EXPECT_EQ(m->currentScenseIndex, 0);
  // Arms a single catch, which the first click uses up: the second click leaves tapTime at 1.
  fish->changeIsClick();
  fish->fishClick();
  fish->fishClick();
  EXPECT_EQ(m->currentScenseIndex, 1);
  EXPECT_EQ(m->tapTime, 1);
  fish->changeIsClick();
  // The fish belongs to step 0 while the lesson is already at step 1; once armed again it still
  // moves the lesson on to 2.
  fish->fishClick();
  EXPECT_EQ(m->currentScenseIndex, 2);
}

TEST_F(VowelLessonsTest, GarmentDragsOnlyAfterStartAndSnapsBack) {
  auto* area = world().createObject("area");
  auto* clothes = world().createObject("clothes", area);
  world().createObject("basket", area);
  auto* slot = world().createObject("slot", clothes);
  auto* g = world().createObject("garment", slot)->addComponent<pinyin::danyunmu::i04::yifu>();
  g->transform().setPosition({1, 2, 0});
  step(1);
  // The mouse handlers are called by hand, so the pointer is set and a frame run before each of
  // them. Otherwise they would work with the pointer position of an earlier frame.
  auto dragTo = [&](engine::Vec2 from, engine::Vec2 to) {
    world().input().setPointer(from, true);
    step(1);
    g->onMouseDown();
    world().input().setPointer(to, true);
    step(1);
    g->onMouseDrag();
  };
  dragTo({0, 0}, {50, 50});
  EXPECT_FLOAT_EQ(g->transform().position().x, 1) << "not before startTuoDong";
  g->startTuoDong();
  // Taken after startTuoDong() but before the press: the garment must come back to this place when
  // it is let go.
  engine::Vec3 start = g->transform().position();
  dragTo({100, 100}, {400, 300});
  engine::Vec3 moved = g->transform().position();
  EXPECT_TRUE(moved.x != start.x || moved.y != start.y) << "it follows the pointer";
  g->onMouseUp();
  EXPECT_FLOAT_EQ(g->transform().position().x, start.x);
  EXPECT_FLOAT_EQ(g->transform().position().y, start.y);
}

TEST_F(VowelLessonsTest, VideoStepMovesOnWhenTheWholeSecondsAgree) {
  // The step moves on when playback time and length round to the same whole second. 3.4 rounds to
  // 3, which the time reaches at 2.5; 3.6 rounds to 4, reached at 3.5. The first clip is therefore
  // left 0.9 s before its end, the second only 0.1 s before.
  struct Case {
    double length;
    double movesAt;  // playback time at which the step moves on
  } cases[] = {{3.4, 2.5}, {3.6, 3.5}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.length);
    if (auto* old = world().findPath("lesson")) world().destroy(old);
    step(1);
    auto* m = lesson<danyunmu::u::main>(2);
    auto* v = stepOf(m, 0);
    auto* player = world().createObject("videoPlayer", v)->addComponent<engine::VideoPlayer>();
    auto clipObj = std::make_shared<engine::VideoClip>();
    clipObj->length = c.length;
    clipObj->frameRate = 25;
    player->setClip(clipObj);
    player->play();
    v->addComponent<danyunmu::u::videoControl>();
    step(1);
    // The limit of 600 frames ends the loop even if playback never gets going.
    for (int k = 0; k < 600 && player->time() < c.movesAt - 0.05; ++k) step(1);
    EXPECT_NEAR(player->time(), c.movesAt - 0.05, 0.05);
    EXPECT_EQ(m->currentScenseIndex, 0);
    // Moving on also stops the player, so the loop has to end on isPlaying() as well as on the
    // time.
    for (int k = 0; k < 600 && player->time() < c.movesAt + 0.05 && player->isPlaying(); ++k) step(1);
    EXPECT_EQ(m->currentScenseIndex, 1);
    EXPECT_FALSE(player->isPlaying());
  }
}

TEST_F(VowelLessonsTest, FinalDragPraisesWithAnyButTheLastClip) {
  EXPECT_FALSE(vowels::dragLetter::praiseIndex(0).has_value());
  EXPECT_EQ(vowels::dragLetter::praiseIndex(1), 0u);
  // With three clips only 0 and 1 may come up, as the last clip is left out; a single clip is
  // still used, and with none there is no index. The draw is repeated because one good result
  // would prove little.
  for (int k = 0; k < 50; ++k) EXPECT_LT(*vowels::dragLetter::praiseIndex(3), 2u);
}

}  // namespace pinyin::test
