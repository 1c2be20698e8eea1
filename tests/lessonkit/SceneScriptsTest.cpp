// The small scene scripts: the apple and the hedgehog, the insect cards, the windmill, the swinging
// o, the tabs, the pressed sprite button, the river's lily pads, the scene button and the map's
// star.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/scene/Types.h"
#include "lessonkit/scene/app.h"
#include "lessonkit/scene/buttomClick.h"
#include "lessonkit/scene/buttonKeyDown.h"
#include "lessonkit/scene/buttonOnclick.h"
#include "lessonkit/scene/chongziBack.h"
#include "lessonkit/scene/chongziClick.h"
#include "lessonkit/scene/fengche.h"
#include "lessonkit/scene/o_move.h"
#include "lessonkit/scene/river.h"
#include "lessonkit/scene/xingxing.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Drives scene scripts on objects built by hand: a test makes the objects, adds the script, steps
// the world so the script starts, then calls its tap or pointer methods and reads the transforms,
// colours and animator values that result. SetUp boots the app and makes the physics step as long
// as one frame, so a number of frames gives an exact distance or angle. Tests that rebuild their
// objects for another case destroy the old ones and step first, so nothing left over answers for
// the new script.
class SceneScriptsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    // One physics step a frame: per-step rates read exactly.
    world().time().setFixedDeltaTime(kDt);
  }
  // The position is local to the parent, and without one the object is a root of the scene at the
  // origin unless at says otherwise.
  engine::SceneObject* make(const char* name, engine::SceneObject* parent = nullptr, engine::Vec3 at = {}) {
    auto* o = world().createObject(name, parent);
    o->transform().setLocalPosition(at);
    return o;
  }
  // The controller has a single looping state and no transitions. The scripts only need parameters
  // to write to, and with no transition to use up a trigger the test can still read it a few
  // frames later. Bools start false, so a true one was set by the test or by the script.
  engine::Animator* animator(engine::SceneObject* o, std::initializer_list<const char*> bools,
                             std::initializer_list<const char*> triggers = {}) {
    engine::AnimatorController c;
    engine::AnimatorState idle;
    idle.name = "idle";
    idle.loop = true;
    c.states.push_back(idle);
    for (const char* b : bools) c.parameters.push_back({b, engine::ParameterKind::Bool, false});
    for (const char* t : triggers) c.parameters.push_back({t, engine::ParameterKind::Trigger, false});
    auto* a = o->addComponent<engine::Animator>();
    a->setController(std::move(c));
    return a;
  }
  // The clip has a length but no samples, which is enough for isPlaying to follow the time. With
  // playOnAwake off, a playing source was started by the script under test.
  engine::AudioSource* sound(engine::SceneObject* o, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = seconds;
    auto* s = o->addComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->setClip(clip);
    return s;
  }
  // Frames until done holds, at most limit frames; false when it never did.
  template <typename Done>
  bool framesUntil(Done&& done, int limit = 1000) {
    // The condition is checked before a frame is stepped, so one that already holds costs no
    // frame. The check after the loop still counts a condition met on the last allowed frame.
    for (int i = 0; i < limit && !done(); ++i) step();
    return done();
  }
  // The angle is read as 0..360, so a clockwise turn of 100 degrees shows as 260.
  static float turnZ(const engine::SceneObject* o) { return o->transform().localEulerAngles().z; }
};

TEST_F(SceneScriptsTest, TheAppleFallsAndTheHedgehogRollsToItFromEitherSide) {
  // The apple hangs at x 100, so a hedgehog at -300 rolls right and one at 500 rolls left. Either
  // way it turns 400 degrees a second, 100 in the quarter second: clockwise to 260 when going
  // right, anticlockwise to 100 when going left.
  struct Case {
    float hedgehogX;
    const char* direction;
    float turnAfterQuarter;  // degrees, 0..360, a quarter second into the roll
  } cases[] = {{-300, "right", 260}, {500, "left", 100}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.direction);
    auto* garden = make("garden");
    auto* hedgehog = make("ciwei", garden, {k.hedgehogX, -366, 0});
    auto* anim = animator(hedgehog, {"right", "left", "idle"}, {"eat"});
    // Idle is raised by hand so that finding it false later proves the roll cleared it.
    anim->setBool("idle", true);
    auto* c = hedgehog->addComponent<ciwei>();
    auto* appleObj = make("app", garden, {100, 200, 0});
    auto* apple = appleObj->addComponent<app>();
    step();
    ASSERT_EQ(ciwei::instance.get(), c);

    // The tap on the apple shuts off taps on the hedgehog and tells it which apple to fetch,
    // before any frame has passed.
    apple->dianji();
    EXPECT_FALSE(c->dianji);
    EXPECT_EQ(c->appObj.get(), appleObj);
    step();
    // The first fall goes on from 0: 300 units a second.
    EXPECT_FLOAT_EQ(appleObj->transform().localPosition().y, -300 * kDt);
    // The roll begins only once the apple has passed the ground line, so the fall and the roll
    // follow one another.
    ASSERT_TRUE(framesUntil([&] { return c->roll; }));
    EXPECT_LT(appleObj->transform().localPosition().y, app::kGround);
    EXPECT_FLOAT_EQ(apple->fall, 200);  // the next fall starts from the apple's own height
    EXPECT_TRUE(anim->getBool(k.direction));
    EXPECT_FALSE(anim->getBool("idle"));
    EXPECT_TRUE(anim->isTriggerSet("eat"));

    const float from = hedgehog->transform().localPosition().x;
    step(16);
    // Sixteen frames are a quarter second, and 400 units a second make 100 units in either
    // direction.
    EXPECT_FLOAT_EQ(std::abs(hedgehog->transform().localPosition().x - from), 100);
    EXPECT_NEAR(turnZ(hedgehog), k.turnAfterQuarter, 0.01);
    apple->dianji();  // no taps while rolling
    EXPECT_FALSE(apple->down);

    ASSERT_TRUE(framesUntil([&] { return !c->roll; }));
    // The hedgehog stops on the frame that reaches the apple, so it may be off by up to one frame
    // of rolling.
    EXPECT_NEAR(hedgehog->transform().localPosition().x, 100, ciwei::kRollSpeed * kDt);
    // The rotation must be exactly upright: the roll ends at whatever angle the distance gave, and
    // the script clears it.
    EXPECT_EQ(hedgehog->transform().localRotation(), engine::Quat{});
    EXPECT_TRUE(c->dianji);
    EXPECT_FALSE(anim->getBool(k.direction));
    EXPECT_FALSE(appleObj->activeSelf());

    // Only the apple returns to its place; the hedgehog stays where it stopped, so the test moves
    // it back itself before the second fall.
    apple->back();
    EXPECT_TRUE(appleObj->activeSelf());
    EXPECT_EQ(appleObj->transform().localPosition(), (engine::Vec3{100, 200, 0}));
    hedgehog->transform().setLocalPosition({k.hedgehogX, -366, 0});
    apple->dianji();
    step();
    // This fall starts from the stored 200, so one frame leaves the apple 300 / 64 lower, at about
    // 195.3.
    EXPECT_FLOAT_EQ(appleObj->transform().localPosition().y, 200 - 300 * kDt);

    // The hedgehog called back in the middle of a roll: upright, walking, taking taps.
    ASSERT_TRUE(framesUntil([&] { return c->roll; }));
    step(4);
    c->back();
    EXPECT_FALSE(c->roll);
    EXPECT_TRUE(c->dianji);
    EXPECT_EQ(hedgehog->transform().localRotation(), engine::Quat{});
    EXPECT_TRUE(anim->getBool(c->direction));
    EXPECT_FALSE(anim->getBool("idle"));
    // Exact equality over four more frames shows that the roll really ended and did not just lose
    // its flag.
    const float stopped = hedgehog->transform().localPosition().x;
    step(4);
    EXPECT_EQ(hedgehog->transform().localPosition().x, stopped);
    world().destroy(garden);
    step();
  }
}

TEST_F(SceneScriptsTest, AnInsectCardDropsItsInsectOnceAndTheCardsGoBack) {
  auto* cards = make("cards");
  auto* back = cards->addComponent<chongziBack>();
  auto* two = make("card_two", cards, {300, 0, 0});
  auto* picture = make("picture", two);
  // The first child starts transparent and fades in while the second one falls. A card with a
  // single child has nothing to fade and drops that child.
  picture->addComponent<engine::Image>()->color = {1, 1, 1, 0};
  auto* insect = make("insect", two);
  // The insect starts tilted so that Back has to restore a rotation other than upright.
  insect->transform().setLocalEulerAngles({0, 0, 30});
  auto* voice = sound(two, 0.5);
  auto* card = two->addComponent<chongziClick>();
  auto* one = make("card_one", cards, {-300, 0, 0});
  auto* only = make("only", one);
  only->addComponent<engine::Image>()->color = {1, 0, 0, 1};
  auto* single = one->addComponent<chongziClick>();
  step();
  const engine::Quat turned = insect->transform().localRotation();

  card->DianJi();
  EXPECT_TRUE(voice->isPlaying());
  // The fall lasts 64 frames over 800 units, so after 32 the insect is at -400 and the picture at
  // half alpha. Had the second tap restarted the fall, the checks after the next 32 frames would
  // find it only half done.
  step(32);
  card->DianJi();  // still falling: ignored, the fall keeps its time
  EXPECT_FLOAT_EQ(insect->transform().localPosition().y, -400);
  EXPECT_FLOAT_EQ(picture->getComponent<engine::Image>()->color.a, 0.5f);
  // The insect also spins clockwise on its way down, which lowers the z part of its rotation from
  // the tilted start.
  EXPECT_LT(insect->transform().localRotation().z, turned.z);
  step(32);
  EXPECT_FALSE(insect->activeSelf());
  EXPECT_FLOAT_EQ(insect->transform().localPosition().y, -800);
  EXPECT_FLOAT_EQ(picture->getComponent<engine::Image>()->color.a, 1);
  EXPECT_TRUE(card->dianji);

  single->DianJi();  // the only child falls; nothing fades
  step(64);
  EXPECT_FALSE(only->activeSelf());
  EXPECT_EQ(only->getComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));

  // Hidden in the middle of a fall: it starts afresh.
  only->setActive(true);
  single->DianJi();
  step(8);
  // Hiding and showing the card drops the fall in progress, so it takes taps again without waiting
  // for the remaining frames.
  one->setActive(false);
  one->setActive(true);
  EXPECT_FALSE(single->down);
  EXPECT_TRUE(single->dianji);

  // Back works on the cards under its object. It shows the fallen children again and restores the
  // position, rotation and colour they had at the start, including the picture's zero alpha.
  back->Back();
  for (auto* o : {picture, insect}) {
    EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_EQ(o->transform().position(), (engine::Vec3{300, 0, 0})) << o->name();
  }
  EXPECT_EQ(insect->transform().localRotation(), turned);
  EXPECT_EQ(picture->getComponent<engine::Image>()->color, (engine::Color{1, 1, 1, 0}));
  EXPECT_TRUE(only->activeSelf());
  EXPECT_EQ(only->transform().position(), (engine::Vec3{-300, 0, 0}));
  EXPECT_EQ(only->getComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(SceneScriptsTest, TheWindmillTurnsOnThePhysicsStepWhateverTheFrames) {
  for (int framesPerSecond : {64, 16}) {
    auto* mill = make("fengche");
    mill->addComponent<fengche>();
    step();
    // The angle is read after the first step, so a turn made there does not count.
    const float from = turnZ(mill);
    // Both rates cover one second. At 16 frames a second each frame holds four physics steps, so a
    // turn tied to frames would come out at a quarter of the angle.
    for (int i = 0; i < framesPerSecond; ++i) world().step(1.0f / framesPerSecond);
    EXPECT_NEAR(turnZ(mill) - from, 100, 0.01) << framesPerSecond;
    world().destroy(mill);
    step();
  }
}

TEST_F(SceneScriptsTest, TheSwingingOAlternatesAndWaitsForItsSound) {
  auto* o = make("o");
  auto* anim = animator(o, {"right", "left"});
  auto* voice = sound(o, 0.5);
  auto* swing = o->addComponent<o_move>();
  step();
  // The animator is held still from the start and runs only after an accepted swing.
  EXPECT_FLOAT_EQ(anim->speed, 0);
  EXPECT_TRUE(swing->kaiguan);

  swing->left();  // the first swing is to the right
  EXPECT_FALSE(voice->isPlaying());
  // kaiguan says whose turn it is: right() acts while it is true and left() while it is false, and
  // an accepted call flips it. The bools go crosswise, as right() raises "left" and left() raises
  // "right".
  swing->right();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_FALSE(anim->getBool("right"));
  EXPECT_TRUE(anim->getBool("left"));
  EXPECT_FALSE(swing->kaiguan);
  EXPECT_FLOAT_EQ(anim->speed, 1);
  swing->stopSpeed();
  swing->left();  // the sound still plays
  EXPECT_TRUE(anim->getBool("left"));
  EXPECT_FLOAT_EQ(anim->speed, 0);
  // This outlasts the half-second clip, so from here only the switch can refuse a call.
  advance(0.6);
  swing->right();  // the switch is off
  EXPECT_FALSE(voice->isPlaying());
  swing->left();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_TRUE(anim->getBool("right"));
  EXPECT_FALSE(anim->getBool("left"));
  EXPECT_TRUE(swing->kaiguan);
  EXPECT_FLOAT_EQ(anim->speed, 1);
  swing->close();
  EXPECT_FALSE(voice->isPlaying());
}

TEST_F(SceneScriptsTest, TabsShowOnePageAndHideOneTab) {
  auto* root = make("tabs");
  auto* pages = make("zm", root);
  auto* tabs = make("types", root);
  for (int i = 0; i < 3; ++i) {
    make("page", pages);
    make("tab", tabs);
  }
  auto* t = root->addComponent<Types>();
  // Both lists are set before the first step, which already opens page 0.
  t->zm = pages;
  t->types = tabs;
  // One digit stands for each child in order, so "011" means the first is hidden and the other two
  // are shown.
  auto shown = [](engine::SceneObject* parent) {
    std::string s;
    for (auto& c : parent->children()) s += c->activeSelf() ? '1' : '0';
    return s;
  };
  step();
  EXPECT_EQ(shown(pages), "100");
  EXPECT_EQ(shown(tabs), "011");
  // Page and tab share an index: choosing 2 shows the third page and hides the third tab. Ending
  // on 0 checks that the opening state can be reached again.
  struct Case {
    int a;
    const char* pages;
    const char* tabs;
  } cases[] = {{2, "001", "110"}, {1, "010", "101"}, {0, "100", "011"}};
  for (const Case& k : cases) {
    t->dianji(k.a);
    EXPECT_EQ(shown(pages), k.pages) << k.a;
    EXPECT_EQ(shown(tabs), k.tabs) << k.a;
  }
}

TEST_F(SceneScriptsTest, APressedSpriteButtonDarkensBrightensAndClicksOnlyIfThePointerStayed) {
  for (bool leaves : {false, true}) {
    SCOPED_TRACE(leaves ? "left the collider" : "stayed");
    auto* o = make("button");
    o->addComponent<engine::BoxCollider2D>();
    auto* sprite = o->addComponent<engine::SpriteRenderer>();
    int clicks = 0;
    o->addComponent<engine::Button>()->onClick.addListener([&] { ++clicks; });
    auto* key = o->addComponent<buttonKeyDown>();
    step();
    key->onMouseDown();
    step(5);
    EXPECT_EQ(sprite->color, engine::Color{});  // pressed, not yet dragged
    key->onMouseDrag();
    // The colour moves 0.01 a step, so ten steps bring 1 to 0.9, and twenty more stop at 0.8
    // rather than going on down.
    step(10);
    EXPECT_NEAR(sprite->color.r, 0.9f, 1e-5);
    EXPECT_NEAR(sprite->color.b, 0.9f, 1e-5);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    step(20);
    EXPECT_EQ(sprite->color, (engine::Color{0.8f, 0.8f, 0.8f, 1}));
    // Leaving cancels the click only; the sprite still brightens after the release in both cases.
    if (leaves) key->onMouseExit();
    key->onMouseUp();
    EXPECT_EQ(clicks, leaves ? 0 : 1);
    step(10);
    EXPECT_NEAR(sprite->color.g, 0.9f, 1e-5);
    step(20);
    EXPECT_EQ(sprite->color, engine::Color{});
    // The listener holds a reference to clicks, so the button goes before that variable leaves
    // scope.
    world().destroy(o);
    step();
  }
  // The pointer coming over a collider with buttonOnclick is a click.
  auto* hover = make("hover");
  int clicks = 0;
  hover->addComponent<engine::Button>()->onClick.addListener([&] { ++clicks; });
  auto* enter = hover->addComponent<buttonOnclick>();
  step();
  enter->onMouseEnter();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SceneScriptsTest, TheRiverSendsAPadASecondThatLastsFourSeconds) {
  auto pad = std::make_shared<engine::Template>();
  // Without gravity the pad moves only by the push it is given, so its direction tells which way
  // it was sent.
  pad->root = {{"name", "heye"},
               {"components",
                {{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                 {{"type", "CircleCollider2D"}, {"radius", 0.5}},
                 {{"type", "game.river.heye"}}}}};
  for (const char* way : {"up", "down"}) {
    SCOPED_TRACE(way);
    auto* river = make("river");
    auto* spawner = make("shoot", river, {2, 1, 0});
    auto* s = spawner->addComponent<game::river::shoot>();
    s->fangxiang = way;
    s->F = 50;
    s->perfab = pad;
    // Pads hang under the river beside the spawner, which is child 0, so the oldest living pad is
    // child 1.
    auto pads = [&] {
      int n = 0;
      for (auto& c : river->children())
        if (c->name() == "heye(Clone)" && !c->markedForDestroy()) ++n;
      return n;
    };
    step();
    ASSERT_EQ(pads(), 1);  // the first one at once
    engine::SceneObject* first = river->child(1);
    advance(0.5);
    EXPECT_FLOAT_EQ(first->transform().position().x, 2);
    float y = first->transform().position().y;
    EXPECT_TRUE(std::string(way) == "up" ? y > 1.1f : y < 0.9f) << y;
    advance(2);  // 2.5 s
    // Pads left at 0, 1 and 2 s. At 4.5 s five have left and the first is gone, which makes four;
    // at 5.5 s six have left and two are gone, so the number holds at four.
    EXPECT_EQ(pads(), 3);
    advance(2);  // 4.5 s: the first has gone
    EXPECT_EQ(pads(), 4);
    EXPECT_EQ(river->child(1)->name(), "heye(Clone)");
    // The old pointer is only compared here, since its pad has been destroyed.
    EXPECT_NE(river->child(1), first);
    advance(1);
    EXPECT_EQ(pads(), 4);
    world().destroy(river);
    step();
  }
}

TEST_F(SceneScriptsTest, TheSceneButtonLogsAndOpensItsSceneDirectly) {
  auto* o = make("btn");
  auto* b = o->addComponent<buttomClick>();
  step();
  b->buttonClick("menue");
  step(2);
  EXPECT_EQ(scene(), "menue");
  EXPECT_TRUE(log_->contains("valmenue"));
}

TEST_F(SceneScriptsTest, TheMapStarGoesBackWhenLetGoAndRunsTheWalkOnTheTarget) {
  auto* canvas = make("canvas");
  canvas->addComponent<engine::Canvas>();
  auto* board = make("board", canvas);
  board->transform().setSizeDelta({800, 600});
  board->transform().setLocalScale({2, 2, 1});
  auto* starObj = make("xingxing", board, {-100, 0, 0});
  starObj->transform().setSizeDelta({40, 40});
  starObj->addComponent<engine::Image>();
  starObj->addComponent<engine::BoxCollider2D>()->size = {40, 40};
  auto* walker = make("walker");
  auto* walk = animator(walker, {});
  auto* glow = animator(walker, {});
  // Both animators are stopped first, so a speed of 1 at the end comes from the star.
  walk->setSpeed(0);
  glow->setSpeed(0);
  auto* star = starObj->addComponent<map3::xingxing>();
  star->move = walk;
  star->AN = glow;
  step();
  const engine::Vec3 home = starObj->transform().localPosition();
  // The star sits at 960 - 200, 540 on the reference canvas; picked up 10 to its right.
  auto& ev = world().events();
  // The star keeps its distance from the finger. The finger moves 100 units, which the board's
  // scale of 2 makes 50, so the star goes from -100 to -50; centring it under the finger would
  // give -45.
  ev.pressObject(world(), *starObj, {770, 540});
  ev.dragTo(world(), starObj, {870, 640});
  step();
  EXPECT_NEAR(starObj->transform().localPosition().x, -50, 1e-3);  // 100 screen units are 50 on the board
  EXPECT_NEAR(starObj->transform().localPosition().y, 50, 1e-3);
  ev.releaseObject(world(), starObj, {870, 640});
  EXPECT_EQ(starObj->transform().localPosition(), home);
  EXPECT_TRUE(log_->contains("==========(-100.0, 0.0, 0.0)"));
  step();

  // The target and the stone carry the same kind of trigger box and differ only in name and place,
  // so the stone shows that touching just any trigger does not start the walk.
  auto* target = make("daidai_zou0001", nullptr, starObj->transform().position() + engine::Vec3{300, 0, 0});
  auto* box = target->addComponent<engine::BoxCollider2D>();
  box->size = {40, 40};
  box->isTrigger = true;
  auto* stone = make("stone", nullptr, starObj->transform().position() + engine::Vec3{0, 300, 0});
  auto* stoneBox = stone->addComponent<engine::BoxCollider2D>();
  stoneBox->size = {40, 40};
  stoneBox->isTrigger = true;
  step();
  // 300 world units are 150 on the board and 300 on the reference canvas.
  ev.pressObject(world(), *starObj, {760, 540});
  ev.dragTo(world(), starObj, {760, 840});  // onto the stone: nothing happens
  // The overlap is noticed by the physics step and not by the drag call, so frames must pass
  // before the result is read.
  step(2);
  EXPECT_TRUE(starObj->activeSelf());
  EXPECT_FLOAT_EQ(walk->speed, 0);
  ev.dragTo(world(), starObj, {1060, 540});  // onto the walker's spot
  step(2);
  EXPECT_FALSE(starObj->activeSelf());
  EXPECT_FLOAT_EQ(walk->speed, 1);
  EXPECT_FLOAT_EQ(glow->speed, 1);
}

TEST_F(SceneScriptsTest, TheTouchSparkleRemovesItsWholeEffect) {
  auto effect = world().resources().load<engine::Template>("framwork/perfab/all_texiao_dan");
  ASSERT_TRUE(effect);
  auto* holder = make("holder");
  auto* e = world().instantiate(*effect, holder);
  // Showing this child starts the countdown. The root it belongs to is still there after 0.5 s and
  // gone by 0.7 s, while the holder above it stays.
  e->find("all_texiao_dan1")->setActive(true);
  advance(0.5);
  EXPECT_FALSE(e->markedForDestroy());
  advance(0.2);
  EXPECT_EQ(holder->childCount(), 0u);
  EXPECT_FALSE(holder->markedForDestroy());
}

}  // namespace pinyin::test
