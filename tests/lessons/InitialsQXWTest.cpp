// The touch games of lessons q, x and w: the elf's balloon aimed at the chosen insect, one insect
// at a time; the hidden watermelon's point test and its refusals; the socks that stay once on the
// foot; the kit's two drags under their full names; and the elf's and balloon's class-wide
// handles starting afresh in a newly loaded lesson.
#include <filesystem>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/loadingMain.h"
#include "lessonkit/touchControl.h"
#include "lessons/initials/q/chongzi.h"
#include "lessons/initials/q/jingling.h"
#include "lessons/initials/q/qiqiu.h"
#include "lessons/initials/w/hp.h"
#include "lessons/initials/x/chooseX.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using shenmu::q19::jingling;
using shenmu::q19::qiqiu;
using shenmu::w29::hp;
using shenmu::x20::chooseX;

class InitialsQXWTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
  }
  // Places the object in world coordinates, whatever the parent's place. The collider is a
  // trigger, so it reports overlaps without pushing anything.
  engine::SceneObject* body(const std::string& name, engine::Vec2 at, float radius, engine::SceneObject* parent) {
    auto* o = world().createObject(name, parent);
    o->transform().setPosition({at.x, at.y, 0});
    auto* c = o->addComponent<engine::CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = true;
    return o;
  }
  static std::shared_ptr<engine::AudioClip> clipOf(double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = seconds;
    return clip;
  }
};

// ---- lesson q ----------------------------------------------------------------------------

class BalloonTest : public InitialsQXWTest {
 protected:
  void SetUp() override {
    InitialsQXWTest::SetUp();
    stepObj = world().createObject("step");
    auto* elfObj = world().createObject("elf", stepObj);
    elf = elfObj->addComponent<jingling>();
    model = body("qiqiu", {0, 0}, 0.5f, stepObj);
    model->addComponent<qiqiu>();
    auto* rb = model->addComponent<engine::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->freezeRotation = true;
    // Switched off before the first frame, as the model is only the pattern: a shot is a separate
    // child of the step with its own qiqiu component.
    model->setActive(false);
    elf->qiqiu = model;
    all = world().createObject("chongzi", stepObj);
    elf->chongziAll = all;
    step(1);
  }
  engine::SceneObject* insect(const std::string& name, engine::Vec2 at) {
    auto* o = body(name, at, 0.5f, all);
    o->getComponent<engine::CircleCollider2D>()->layer = engine::kInsectLayer;
    o->addComponent<shenmu::q19::chongzi>();
    return o;
  }
  engine::SceneObject* shotBalloon() {
    // The model has a qiqiu too, so it is left out by address. A balloon marked for destruction
    // may still be listed as a child until the frame is over, hence the second test. Gives null
    // when no balloon is in flight.
    for (auto& c : stepObj->children())
      if (c.get() != model && !c->markedForDestroy() && c->getComponent<qiqiu>()) return c.get();
    return nullptr;
  }
  engine::SceneObject* stepObj = nullptr;
  engine::SceneObject* model = nullptr;
  engine::SceneObject* all = nullptr;
  jingling* elf = nullptr;
};

TEST_F(BalloonTest, TheBalloonTurnsAndFliesTowardsTheChosenInsect) {
  // The balloon starts at the elf + (-0.3, 0.5): from (-0.3, 0.5) at the elf in the origin.
  struct Case {
    const char* where;
    engine::Vec2 at;
    float angle;  // degrees about z, counter-clockwise from up
    engine::Vec2 direction;
  } cases[] = {
      {"left", {-4.3f, 0.5f}, 90, {-1, 0}},
      {"right", {3.7f, 0.5f}, -90, {1, 0}},
      {"above", {-0.3f, 4.5f}, 0, {0, 1}},
      {"up right", {2.7f, 3.5f}, -45, {0.70710678f, 0.70710678f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Checked first on the bare function, then on a real shot. For "up right" the way from (-0.3,
    // 0.5) to (2.7, 3.5) is (3, 3): normalised (0.707, 0.707), and 45 degrees clockwise from up,
    // so -45.
    jingling::Shot shot = jingling::aim({-0.3f, 0.5f}, c.at);
    EXPECT_NEAR(shot.angle, c.angle, 1e-3);
    EXPECT_NEAR(shot.direction.x, c.direction.x, 1e-5);
    EXPECT_NEAR(shot.direction.y, c.direction.y, 1e-5);

    auto* target = insect(c.where, c.at);
    ASSERT_TRUE(elf->choose(target));
    // Called by hand, so no elf animation is needed. The balloon must exist as soon as the call
    // returns, before the next frame.
    elf->changeAnimation();
    auto* balloon = shotBalloon();
    ASSERT_TRUE(balloon);
    EXPECT_TRUE(balloon->activeSelf());
    engine::Vec3 start = balloon->transform().position();
    EXPECT_NEAR(start.x, -0.3f, 1e-5);
    EXPECT_NEAR(start.y, 0.5f, 1e-5);
    engine::Quat want = engine::Quat::euler(0, 0, c.angle), got = balloon->transform().rotation();
    // q and -q are the same rotation, so the absolute dot product is compared with 1. Turns about
    // z have no x or y part: for 90 degrees both z and w are 0.7071, and the sum is 0.5 + 0.5.
    EXPECT_NEAR(std::abs(want.z * got.z + want.w * got.w), 1, 1e-4);
    step(2);
    engine::Vec2 v = balloon->getComponent<engine::Rigidbody2D>()->velocity();
    // The speed itself is not under test, only that the balloon really moves; this also guards the
    // divisions below against a length near 0.
    ASSERT_GT(v.length(), 1);
    EXPECT_NEAR(v.x / v.length(), c.direction.x, 1e-3);
    EXPECT_NEAR(v.y / v.length(), c.direction.y, 1e-3);
    world().destroy(balloon);
    world().destroy(target);
    step(1);
    EXPECT_FALSE(elf->chongzi) << "a destroyed insect is no longer the chosen one";
  }
}

TEST_F(BalloonTest, OneInsectAtATimeUntilItHasFallenAway) {
  auto* a = insect("a", {4, 0.5f});
  auto* b = insect("b", {-4, 2});
  a->getComponent<shenmu::q19::chongzi>()->onMouseUpAsButton();
  b->getComponent<shenmu::q19::chongzi>()->onMouseUpAsButton();  // taken while a is: ignored
  EXPECT_EQ(elf->chongzi.get(), a);
  elf->changeAnimation();
  ASSERT_TRUE(settleUntil([&] { return qiqiu::instance && qiqiu::instance->chongzi; }, 10));
  EXPECT_EQ(qiqiu::instance->chongzi.get(), a);
  EXPECT_FALSE(shotBalloon()->getComponent<engine::Rigidbody2D>()->enabled()) << "caught: it stops";
  // The refusal spans three phases: chosen, caught and falling. b is accepted only after a has
  // dropped out of the last one.
  EXPECT_FALSE(elf->choose(b));
  // Ends the catch by hand: the balloon is destroyed and the insect starts to fall, which takes no
  // longer than the 1.1 s below.
  qiqiu::instance->changeAnimator();
  step(1);
  EXPECT_FALSE(shotBalloon());
  EXPECT_TRUE(elf->fall.falling());
  EXPECT_FALSE(elf->choose(b)) << "still falling";
  advance(1.1);
  EXPECT_FALSE(elf->fall.falling());
  EXPECT_EQ(log_->count("虫子掉走了：a"), 1u);
  EXPECT_TRUE(elf->choose(b));
}

// ---- lesson x ----------------------------------------------------------------------------

class ChooseXTest : public InitialsQXWTest {
 protected:
  void SetUp() override {
    InitialsQXWTest::SetUp();
    stepObj = world().createObject("step");
    voice = stepObj->addComponent<engine::AudioSource>();
    voice->playOnAwake = false;
    timeline = stepObj->addComponent<engine::Timeline>();
    timeline->playOnAwake = false;
    timeline->duration = 5;
    group = world().createObject("leaves", stepObj);
    leaf = body("leaf", {0, 0}, 1, group);
    // Must be the first child of the leaf, so it is made before xigua: a press hides the first
    // child, and the tests watch look for that.
    look = world().createObject("look", leaf);
    auto* point = world().createObject("xigua", leaf);
    point->transform().setPosition({0, -2, 0});
    auto* sound = leaf->addComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    // A wrong choice locks presses until this sound is over: 0.5 s, which the 0.6 s in the test
    // outlasts.
    sound->setClip(clipOf(0.5));
    auto* changObj = world().createObject("chang", stepObj);
    chang = changObj->addComponent<engine::Animator>();
    engine::AnimatorController shaking;
    engine::AnimatorState idle;
    idle.name = "idle";
    shaking.states.push_back(idle);
    engine::AnimatorParameter no;
    no.name = "no";
    shaking.parameters.push_back(no);
    chang->setController(shaking);
    choice = leaf->addComponent<chooseX>();
    // The choice is handed only the timeline. It reaches the leaves group, look and chang by
    // itself, so their names and nesting here should not be changed lightly.
    choice->PlayableDirector = timeline;
    step(1);
  }
  engine::SceneObject *stepObj = nullptr, *group = nullptr, *leaf = nullptr, *look = nullptr;
  engine::AudioSource* voice = nullptr;
  engine::Timeline* timeline = nullptr;
  engine::Animator* chang = nullptr;
  chooseX* choice = nullptr;
};

TEST_F(ChooseXTest, TheColliderAtItsPointMakesTheChoiceRight) {
  struct Case {
    const char* what;
    // The point (0, -2) is 0.3 from the centre of the first melon, inside its radius of 0.5, and
    // 1.2 from the second, outside. The leaf's own collider, radius 1 around the origin, ends at y
    // = -1 and cannot give a false hit.
    engine::Vec2 melonAt;  // a collider of radius 0.5; the point tested is (0, -2)
    bool right;
  } cases[] = {{"over the point", {0, -2.3f}, true}, {"beside it", {1.2f, -2}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* melon = body("melon", c.melonAt, 0.5f, stepObj);
    step(1);
    EXPECT_EQ(chooseX::hitAt(world(), {0, -2}), c.right);
    choice->onMouseDown();
    EXPECT_FALSE(choice->dianji);
    EXPECT_FALSE(look->activeSelf()) << "pressed: its first child hides";
    EXPECT_EQ(group->activeSelf(), !c.right);
    EXPECT_EQ(timeline->isPlaying(), c.right);
    EXPECT_EQ(chang->getBool("no"), !c.right);
    choice->onMouseUp();
    // Holds for the right choice as well: activeSelf reads the object's own flag, which is true
    // even though the group above it is hidden.
    EXPECT_TRUE(look->activeSelf());
    advance(0.6);
    EXPECT_EQ(choice->dianji, !c.right) << "a wrong choice takes presses again after its sound";
    EXPECT_FALSE(chang->getBool("no"));
    // Back to the start for the next case.
    world().destroy(melon);
    // A right choice leaves the group hidden, the timeline playing and presses locked; the next
    // case needs all three undone.
    group->setActive(true);
    timeline->stop();
    choice->dianji = true;
    step(1);
  }
}

TEST_F(ChooseXTest, RefusesWhileTheStepIsTalking) {
  // The melon covers the point, so this press would be right; the playing voice is the only reason
  // left to refuse it.
  body("melon", {0, -2}, 0.5f, stepObj);
  voice->setClip(clipOf(2));
  voice->play();
  step(1);
  ASSERT_TRUE(voice->isPlaying());
  choice->onMouseDown();
  EXPECT_TRUE(choice->dianji);
  EXPECT_TRUE(look->activeSelf());
  EXPECT_TRUE(group->activeSelf());
  advance(2.1);
  ASSERT_FALSE(voice->isPlaying());
  choice->onMouseDown();
  EXPECT_FALSE(group->activeSelf());
}

// ---- lesson w ----------------------------------------------------------------------------

TEST_F(InitialsQXWTest, TheSocksStayOnTheFootAndDragNoMore) {
  auto* stepObj = world().createObject("step");
  auto* timeline = stepObj->addComponent<engine::Timeline>();
  timeline->playOnAwake = false;
  timeline->duration = 5;
  auto* foot = body("jiao", {4, 0}, 1, stepObj);
  auto* other = body("stone", {-4, 0}, 1, stepObj);
  auto* socks = body("wazi", {0, 0}, 0.5f, stepObj);
  auto* drag = socks->addComponent<hp>();
  drag->luzi = foot;
  drag->PlayableDirector = timeline;
  step(1);
  drag->onMouseDrag();
  EXPECT_FALSE(drag->TuoDong) << "not before it is allowed";
  drag->startTuoDong();
  EXPECT_TRUE(drag->TuoDong);
  // The enter callbacks are called directly, since foot and socks are 4 apart with radii of 1 and
  // 0.5 and do not touch.
  drag->onTriggerEnter2D(*other->getComponent<engine::Collider2D>());
  EXPECT_FALSE(drag->move) << "only its place counts";
  drag->onTriggerEnter2D(*foot->getComponent<engine::Collider2D>());
  EXPECT_TRUE(drag->move);
  EXPECT_FALSE(drag->TuoDong);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_EQ(log_->count("碰撞"), 1u);
  // Moves the socks into the foot's collider, but no frame runs after this, so physics adds no
  // enter of its own and the count of 1 stays exact.
  socks->transform().setPosition({3.5f, 0, 0});
  drag->onMouseUp();
  EXPECT_NEAR(socks->transform().position().x, 3.5f, 1e-5) << "let go on the foot: it stays";
  drag->startTuoDong();
  EXPECT_FALSE(drag->TuoDong) << "once placed, it is not dragged again";
  drag->onTriggerEnter2D(*foot->getComponent<engine::Collider2D>());
  EXPECT_EQ(log_->count("碰撞"), 1u);
}

// ---- the kit's drags ---------------------------------------------------------------------

TEST_F(InitialsQXWTest, TheKitDragsAnswerToBothNames) {
  auto& r = world().registry();
  for (auto [shortName, fullName] :
       {std::pair{"baoshi", "pinyin.All.baoshi"}, {"dy_mofashi", "pinyin.All.dy_mofashi"}}) {
    SCOPED_TRACE(fullName);
    // Creates loose instances to compare their C++ types: data that uses either name must get the
    // same class.
    auto a = r.create(shortName), b = r.create(fullName);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(typeid(*a), typeid(*b));
    const engine::TypeInfo* t = r.find(fullName);
    EXPECT_TRUE(t->isA(r.find(shortName)));
    EXPECT_TRUE(t->findMethod("startTuoDong"));
    EXPECT_TRUE(t->findField("PlayableDirector"));
  }
  EXPECT_TRUE(r.find("pinyin.All.baoshi")->findField("luzi"));
  EXPECT_EQ(typeid(*r.create("pinyin.All.baoshi")), typeid(baoshi));
}

// ---- the real lesson q -------------------------------------------------------------------

class LessonQTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (std::string f : {"19q.tesmo", "19qVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
  }
  void open() {
    ASSERT_TRUE(loadingMain::instance);
    // The same scene is opened twice in one test. Counting earlier loads makes the loop wait for a
    // new log line; without it, the second call would stop at the first load's line.
    size_t loads = log_->count("scene loaded: 19q");
    loadingMain::instance->loadScenseSyncByName("19q", "", true, "19q");
    for (int i = 0; i < 600 && log_->count("scene loaded: 19q") == loads; ++i) step(1);
    ASSERT_EQ(scene(), "19q");
    step(2);
  }
  // Shows the game step alone.
  engine::SceneObject* showGame() {
    for (auto& c : find("lesson")->children()) c->setActive(false);
    auto* game = find("s8_game");
    game->setActive(true);
    step(2);
    return game;
  }
};

TEST_F(LessonQTest, TheRealGameCatchesAndStartsAfreshInTheNextLoad) {
  ASSERT_NO_FATAL_FAILURE(open());
  auto* game = showGame();
  ASSERT_TRUE(game);
  ASSERT_TRUE(jingling::instance);
  EXPECT_EQ(&jingling::instance->object(), game->find("elf"));
  // One tap is all the test gives: throw, catch and fall must follow from the built scene, without
  // the calls made by hand in BalloonTest.
  game->find("chongzi/c1")->getComponent<shenmu::q19::chongzi>()->onMouseUpAsButton();
  ASSERT_TRUE(settleUntil([&] { return log_->count("虫子掉走了：c1") > 0; }, 20));
  EXPECT_EQ(game->find("chongzi")->childCount(), 2u);
  game->find("chongzi/c2")->getComponent<shenmu::q19::chongzi>()->onMouseUpAsButton();
  // Stops at the moment of the catch, with a balloon out and an insect on it, so the reload has
  // class-wide state to clear.
  ASSERT_TRUE(settleUntil([&] { return qiqiu::instance && qiqiu::instance->chongzi; }, 20));

  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_FALSE(qiqiu::instance) << "the balloon in flight went with the old scene";
  game = showGame();
  ASSERT_TRUE(jingling::instance);
  EXPECT_EQ(&jingling::instance->object(), game->find("elf"));
  EXPECT_FALSE(jingling::instance->chongzi);
  EXPECT_EQ(game->find("chongzi")->childCount(), 3u);
  // Accepted only if neither a chosen nor a falling insect is left over from the game before the
  // load.
  EXPECT_TRUE(jingling::instance->choose(game->find("chongzi/c3")));
}

}  // namespace pinyin::test
