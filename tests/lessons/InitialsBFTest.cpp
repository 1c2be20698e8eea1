// Lessons b and f: the three-stage read-aloud bar (both lessons' rules on the shared bar), the
// bird that fetches tapped insects, the axe that knocks insects off, the end of a catching step,
// and the games' class state starting afresh in a newly loaded scene.
#include "engine/anim/Timeline.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/microContrl.h"
#include "lessons/initials/b/BirdGame.h"
#include "lessons/initials/b/ReadAloud.h"
#include "lessons/initials/f/AxeGame.h"
#include "lessons/initials/f/SoundRecording.h"
#include "support/AppFixture.h"

namespace pinyin::test {

namespace b07 = pinyin::shenmu::b07;
namespace f10 = pinyin::shenmu::f10;
namespace axe = pinyin::pindu::shenmu::f10;
using kit::Jindu;

// GoodGame's counters are compared with a value read just before the action under test, so their
// starting totals do not matter. A failed assertion in SetUp skips the test body, so the tests can
// rely on microContrl::instance.
class InitialsBFTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    ASSERT_TRUE(microContrl::instance);
    root = world().createObject("game");
    counters = root->addComponent<GoodGame>();
  }
  engine::SceneObject* make(const char* name, engine::SceneObject* parent, engine::Vec3 at = {}) {
    auto* o = world().createObject(name, parent);
    o->transform().setLocalPosition(at);
    return o;
  }
  // A bar 3 units long: the mask at 0, its end at 3.
  template <typename Bar>
  Bar* bar(engine::SceneObject* on) {
    // Serves both lessons, since each bar class has the same Mask and JinDuTiao fields. With three
    // units from mask to end, one third is one unit, and the mask's x reads directly as the number
    // of stages done.
    auto* b = on->addComponent<Bar>();
    b->Mask = make("Mask", on, {0, 0, 0});
    b->JinDuTiao = make("JinDuTiao", on, {3, 0, 0});
    return b;
  }
  // Frames until the bar stops (the praise or try-again played, then a third of the way).
  void untilStopped(kit::ReadAloudStages* b) {
    ASSERT_TRUE(settleUntil([&] { return !b->go; }, 20));
  }
  float maskX(kit::ReadAloudStages* b) { return b->Mask->transform().position().x; }
  engine::SceneObject* root = nullptr;
  GoodGame* counters = nullptr;
};

TEST_F(InitialsBFTest, EveryReadingRightOrWrongMovesTheBarOneThird) {
  struct Case {
    const char* name;
    bool pass[3];
  } cases[] = {{"all read", {true, true, true}},
               {"none read", {false, false, false}},
               {"the second one silent", {true, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lesson f: one object answers all three; its stage ends play the step's timeline on.
    auto* stepF = make("readingF", root);
    auto* tl = stepF->addComponent<engine::Timeline>();
    tl->duration = 100;
    auto* f = bar<f10::SoundRecording>(stepF);
    f->PlayableDirector = tl;
    step(1);
    int spoken = counters->kaikou;
    for (int k = 0; k < 3; ++k) {
      // Paused again in every round, so that finding it Playing below shows that this stage's end
      // resumed it, and not an earlier one.
      tl->pause();
      Timeline_::Stop_key = true;
      f->Sound();
      EXPECT_EQ(microContrl::g.get(), stepF);
      world().sendMessage(*stepF, c.pass[k] ? "Go" : "No");
      EXPECT_FALSE(Timeline_::Stop_key);
      EXPECT_TRUE(f->go);
      untilStopped(f);
      EXPECT_NEAR(maskX(f), k + 1, 0.05f);
      // The stage moves on from one to two and then to three, where it stays: after the third
      // reading, k is 2 and jindu is still three, though the mask has reached 3.
      EXPECT_EQ(f->jindu, k == 0 ? Jindu::two : Jindu::three);
      EXPECT_EQ(tl->state(), engine::TimelineState::Playing);
      // Adds 1 for a Go and 0 for a No. With the second reading silent, the count rises by 1, 0
      // and 1 while the bar still moves a full third each time.
      spoken += c.pass[k];
      EXPECT_EQ(counters->kaikou, spoken);
    }

    // Lesson b: three recording steps on one bar, each moving on to the next.
    auto* stepB = make("readingB", root);
    auto* tlB = stepB->addComponent<engine::Timeline>();
    tlB->duration = 100;
    auto* shared = bar<b07::jingling_Jingdu>(make("bar", stepB));
    engine::SceneObject* recs[3] = {make("rec1", stepB), make("rec2", stepB), make("rec3", stepB)};
    // Switched off before they get their components, so that no recording starts, and asks, until
    // its turn in the loop below.
    for (auto* r : recs) r->setActive(false);
    recs[0]->addComponent<b07::SoundRecording1>()->TgameObject = recs[1];
    recs[1]->addComponent<b07::SoundRecording2>()->TgameObject = recs[2];
    recs[2]->addComponent<b07::SoundRecording3>()->PlayableDirector = tlB;
    step(1);
    EXPECT_EQ(b07::jingling_Jingdu::jingling.get(), shared);
    for (int k = 0; k < 3; ++k) {
      recs[k]->setActive(true);
      step(1);
      EXPECT_EQ(microContrl::g.get(), recs[k]) << "each recording asks when it starts";
      world().sendMessage(*recs[k], c.pass[k] ? "Go" : "No");
      untilStopped(shared);
      EXPECT_NEAR(maskX(shared), k + 1, 0.05f);
      if (k < 2) {
        // The bar stopping and the hand-over are two separate moments: the recording is still
        // active when go turns false, and only gives way to the next within the following 0.6 s.
        EXPECT_TRUE(recs[k]->activeSelf());
        advance(0.6);
        EXPECT_FALSE(recs[k]->activeSelf());
        EXPECT_TRUE(recs[k + 1]->activeSelf());
      }
    }
    EXPECT_EQ(tlB->state(), engine::TimelineState::Playing);
    world().destroy(stepF);
    world().destroy(stepB);
    step(2);
    EXPECT_FALSE(b07::jingling_Jingdu::jingling) << "cleared with its object";
  }
}

TEST_F(InitialsBFTest, AnswersOutsideTheirStageChangeNothing) {
  // Lesson f: an answer while stage one runs, or while nothing waits, is dropped.
  auto* f = bar<f10::SoundRecording>(make("readingF", root));
  step(1);
  Timeline_::Stop_key = true;
  f->Go();
  ASSERT_EQ(f->jindu, Jindu::one);
  int interactions = counters->hudong;
  // The accepted answer cleared the flag, so it is set again here. That leaves the running stage
  // as the only ground for refusing the next two answers.
  Timeline_::Stop_key = true;
  f->Go();
  f->No();
  EXPECT_EQ(counters->hudong, interactions);
  EXPECT_TRUE(Timeline_::Stop_key);
  untilStopped(f);
  EXPECT_NEAR(maskX(f), 1, 0.05f);
  // The opposite case: the bar has stopped and could take stage two, but nothing waits for an
  // answer.
  Timeline_::Stop_key = false;
  f->Go();
  EXPECT_FALSE(f->go);

  // Lesson b: the second recording answers only at stage two, the third only at three.
  auto* shared = bar<b07::jingling_Jingdu>(make("bar", root));
  auto* second = make("rec2", root)->addComponent<b07::SoundRecording2>();
  auto* third = make("rec3", root)->addComponent<b07::SoundRecording3>();
  step(1);
  second->Go();
  third->No();
  EXPECT_EQ(shared->jindu, Jindu::zero);
  EXPECT_FALSE(shared->go);
}

// The step (play) and its successor (next) are siblings under root, so the end of the game shows
// as one going inactive and the other active.
class BirdGameTest : public InitialsBFTest {
 protected:
  void SetUp() override {
    InitialsBFTest::SetUp();
    play = make("play", root);
    next = make("next", root);
    next->setActive(false);
    insects = make("chongzi_All", play);
    auto* b = make("niao", play, {-4, 0, 0});
    b->addComponent<engine::CircleCollider2D>()->isTrigger = true;
    b->addComponent<engine::Rigidbody2D>()->gravityScale = 0;
    niao = b->addComponent<b07::Niao>();
    niao->chongzi_All = insects;
    niao->FgameObject = play;
    niao->TgameObject = next;
  }
  b07::ChongZi* insect(const char* name, engine::Vec3 at) {
    auto* o = make(name, insects, at);
    auto* c = o->addComponent<engine::CircleCollider2D>();
    c->isTrigger = true;
    c->layer = engine::kInsectLayer;
    auto* z = o->addComponent<b07::ChongZi>();
    z->niao = niao;
    return z;
  }
  engine::SceneObject *play = nullptr, *next = nullptr, *insects = nullptr;
  b07::Niao* niao = nullptr;
};

TEST_F(BirdGameTest, TheBirdFetchesOneInsectAtATimeAndTheStepEndsWhenAllAreGone) {
  auto* bug = insect("bug", {3, 0, 0});
  auto* ant = insect("ant", {3, 3, 0});
  step(2);
  int taps = counters->hudong;
  bug->onMouseUpAsButton();
  EXPECT_TRUE(b07::Niao::fei);
  EXPECT_EQ(b07::Niao::chongzi.get(), &bug->object());
  EXPECT_EQ(counters->hudong, taps + 1);
  ant->onMouseUpAsButton();  // flying: ignored
  EXPECT_EQ(b07::Niao::chongzi.get(), &bug->object());
  ASSERT_TRUE(settleUntil([&] { return log_->contains("销毁虫子"); }, 5));
  // The caught insect becomes a child of the bird, so it has already left the container; from here
  // on only the ant keeps the step open.
  EXPECT_EQ(bug->object().parent(), &niao->object());
  EXPECT_TRUE(b07::Niao::back);
  EXPECT_FLOAT_EQ(niao->transform().localEulerAngles().y, 180);
  ant->onMouseUpAsButton();  // carrying: ignored
  // Still one more than at the start: this covers both ignored taps, the one in flight and the one
  // while carrying.
  EXPECT_EQ(counters->hudong, taps + 1);
  ASSERT_TRUE(settleUntil([&] { return !b07::Niao::back; }, 5));
  EXPECT_NEAR(niao->transform().position().x, -4, 1e-3f);
  EXPECT_TRUE(b07::ChongZi::Dianji);
  ant->onMouseUpAsButton();
  EXPECT_EQ(counters->hudong, taps + 2);
  ASSERT_TRUE(settleUntil([&] { return next->activeSelf(); }, 10));
  EXPECT_FALSE(play->activeSelf());
  EXPECT_TRUE(kit::containerEmpty(insects));
}

TEST_F(InitialsBFTest, ACatchingStepEndsAsSoonAsItsContainerIsEmpty) {
  struct Case {
    const char* name;
    bool bird;  // lesson b's bird, else lesson f's axe
    int insects;
  } cases[] = {{"bird, none to catch", true, 0},
               {"bird, the last one gone", true, 1},
               {"axe, none to hit", false, 0},
               {"axe, the last one gone", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* step_ = make("step", root);
    auto* next = make("next", root);
    next->setActive(false);
    auto* all = make("chongzi_All", step_);
    // Plain objects without an insect component are enough, because the step's end depends on the
    // container having children, not on what they are.
    for (int k = 0; k < c.insects; ++k) make("bug", all);
    auto* tool = make("tool", step_);
    if (c.bird) {
      auto* n = tool->addComponent<b07::Niao>();
      n->chongzi_All = all;
      n->FgameObject = step_;
      n->TgameObject = next;
    } else {
      auto* a = tool->addComponent<axe::sm_f_futou>();
      a->chongzi_All = all;
      a->FgameObject = step_;
      a->TgameObject = next;
    }
    step(2);
    // Without insects the step has ended by now; with one it must still be open, or the check
    // after the destroy would prove nothing.
    EXPECT_EQ(next->activeSelf(), c.insects == 0);
    if (c.insects > 0) {
      // Destroyed from outside, with no catch or hit by the tool, so an empty container alone must
      // end the step.
      world().destroy(all->child(0));
      step(1);
      EXPECT_TRUE(next->activeSelf());
      EXPECT_FALSE(step_->activeSelf());
    }
    world().destroy(step_);
    world().destroy(next);
    step(1);
  }
}

TEST_F(InitialsBFTest, TheAxeKnocksAnInsectOffAndGoesHome) {
  auto* play = make("play", root);
  auto* all = make("chongzi_All", play);
  auto* bug = make("bug", all, {2, 0, 0});
  bug->addComponent<engine::CircleCollider2D>()->isTrigger = true;
  bug->addComponent<axe::sm_f_chongzi>();
  auto* axeObj = make("sm_f_futou", play, {-3, 0, 0});
  axeObj->addComponent<engine::BoxCollider2D>()->isTrigger = true;
  axeObj->addComponent<engine::Rigidbody2D>()->gravityScale = 0;
  auto* a = axeObj->addComponent<axe::sm_f_futou>();
  a->chongzi_All = all;
  step(2);
  int stars = counters->hudong;
  a->onMouseDown();
  EXPECT_FALSE(a->Dianji);
  axeObj->transform().setPosition({2, 0, 0});  // dragged onto the insect
  step(3);
  // Three frames have passed with the axe lying on the insect; its collider is off and the hit has
  // counted once.
  EXPECT_FALSE(bug->getComponent<engine::CircleCollider2D>()->enabled());
  EXPECT_EQ(counters->hudong, stars + 1);
  EXPECT_FALSE(a->move);
  a->onMouseDrag();  // swinging back: the drag is over
  EXPECT_NEAR(axeObj->transform().position().x, 2, 1e-3f);
  a->Back();
  EXPECT_NEAR(axeObj->transform().position().x, -3, 1e-3f);
  EXPECT_TRUE(a->Dianji && a->move);
  float y = bug->transform().position().y;
  advance(1);
  // The insect falls 3 units per second: after 1 s it is 3 below y, and after 2.1 s more it is
  // gone from the container. y is read only after Back, so any fall in the frames before does not
  // count.
  EXPECT_NEAR(bug->transform().position().y, y - 3, 0.1f);
  advance(2.1);
  EXPECT_TRUE(kit::containerEmpty(all));
}

TEST_F(InitialsBFTest, GameStateStartsAfreshInANewlyLoadedScene) {
  // Each value is set to the opposite of what a new game needs, so a check below can only pass if
  // the reset has happened.
  b07::ChongZi::Dianji = false;
  b07::Niao::fei = b07::Niao::back = true;
  // A handle to an object of the old scene could empty itself when that object is destroyed. This
  // object survives the load, so only a real reset clears the handle.
  b07::Niao::chongzi = &microContrl::instance->object();  // kept across scene loads
  world().loadScene(world().activeScene()->name());
  step(2);
  auto* o = world().createObject("again");
  o->addComponent<b07::Niao>();
  o->addComponent<b07::ChongZi>();
  bar<b07::jingling_Jingdu>(o);
  step(1);
  EXPECT_TRUE(b07::ChongZi::Dianji);
  EXPECT_FALSE(b07::Niao::fei);
  EXPECT_FALSE(b07::Niao::back);
  EXPECT_FALSE(b07::Niao::chongzi);
  EXPECT_EQ(b07::jingling_Jingdu::jingling.get(), o->getComponent<b07::jingling_Jingdu>());
}

}  // namespace pinyin::test
