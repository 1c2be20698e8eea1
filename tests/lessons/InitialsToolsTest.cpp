// The catching tools of lessons p, m, h and j (hammer, spray, water gun, chick) and lesson m's
// yes-or-no question, played on their real packages with the pointer as a finger.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "frame/loadingMain.h"
#include "lessonkit/GoodGame.h"
#include "lessons/initials/h/qiang.h"
#include "lessons/initials/j/ji.h"
#include "lessons/initials/m/shachongji.h"
#include "lessons/initials/m/tong.h"
#include "lessons/initials/p/chuizi_chongzi.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using shenmu::h17::qiang;
using shenmu::j18::ji;
using shenmu::m09::shachongji;
using shenmu::m09::tong;
using shenmu::p08::chuizi_chongzi;

namespace {
// A catching step of a lesson: where it is, its tool (or chick) and insect container, and the
// step after it (the tone round, at the scene's root).
struct Game {
  const char* lesson;
  const char* step;
  const char* tool;
  const char* insects;
  const char* next;
};
const Game kHammer{"08p", "s8_game", "chuizi", "chongziAll", "s9_tone_round"};
const Game kSpray{"09m", "s9_game", "shachongji", "chongzi_All", "s10_tone_round"};
const Game kGun{"17h", "s8_game", "qiang", "chongzi_All", "s9_tone_round"};
const Game kChick{"18j", "s8_game", "ji", "chongzi_All", "s9_tone_round"};
}  // namespace

class InitialsToolsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* k : {"08p", "09m", "17h", "18j"})
      for (std::string f : {std::string(k) + ".tesmo", std::string(k) + "Ver.conf"})
        std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
  }
  // Opens the lesson and shows one of its steps in place of the first.
  void show(const std::string& lesson, const std::string& path, const std::function<void()>& before = {}) {
    ASSERT_TRUE(loadingMain::instance);
    size_t loads = log_->count("scene loaded: " + lesson);  // the same lesson again loads anew
    loadingMain::instance->loadScenseSyncByName(lesson, "", true, lesson);
    ASSERT_TRUE(settleUntil([&] { return log_->count("scene loaded: " + lesson) > loads; }));
    ASSERT_EQ(scene(), lesson);
    step(2);
    find("lesson/s1_video")->setActive(false);
    if (before) before();
    find(path)->setActive(true);
    step(1);
  }
  void show(const Game& g, const std::function<void()>& before = {}) { show(g.lesson, g.step, before); }
  engine::SceneObject* at(const Game& g, const std::string& name) { return find(std::string(g.step) + "/" + name); }
  engine::SceneObject* insect(const Game& g, const std::string& name) {
    return at(g, std::string(g.insects) + "/" + name);
  }
  // Stars given: landed in the bar or still flying to it.
  int stars() {
    return scoreMain::instance ? scoreMain::instance->scoreNum + scoreMain::instance->starsInFlight() : -1;
  }

  // The pointer as a finger, at world points through the main camera.
  engine::Vec2 screen(engine::Vec3 p) {
    engine::Vec3 s = engine::Camera::main(world())->worldToScreenPoint(p);
    return {s.x, s.y};
  }
  void press(engine::Vec3 p) {
    world().input().setPointer(screen(p), true);
    step(1);
  }
  // Held for `frames` frames, sliding by `by` over them, then let go there.
  void holdAndRelease(engine::Vec3 p, int frames, engine::Vec3 by = {}) {
    press(p);
    for (int k = 1; k <= frames; ++k) {
      world().input().setPointer(screen(p + by * (float(k) / float(frames))), true);
      step(1);
    }
    world().input().setPointer(screen(p + by), false);
    step(1);
  }
  void tap(engine::SceneObject* o) { holdAndRelease(o->transform().position(), 1); }
  // An insect on the layer of the rays, a thin box so that one ray alone reaches it.
  engine::SceneObject* strip(engine::SceneObject* container, const char* name, engine::Vec3 at) {
    auto* o = world().createObject(name, container);
    o->transform().setPosition(at);
    auto* c = o->addComponent<engine::BoxCollider2D>();
    c->size = {0.3f, 0.04f};
    c->layer = engine::kInsectLayer;
    return o;
  }
  void emptyOut(engine::SceneObject* container) {
    for (auto& c : container->children()) world().destroy(c.get());
  }
  bool stateIs(engine::SceneObject* o, const char* state) {
    auto* a = o->getComponent<engine::Animator>();
    return a && a->isInState(state);
  }
};

TEST_F(InitialsToolsTest, AToolHeldPastItsThresholdMovesButDoesNotAct) {
  struct Case {
    const Game& game;
    float threshold;
    std::function<bool(engine::SceneObject* tool)> acted;
  } cases[] = {
      {kHammer, chuizi_chongzi::kTapSeconds,
       [](engine::SceneObject* t) { return !t->getComponent<chuizi_chongzi>()->move; }},
      {kSpray, shachongji::kTapSeconds,
       [](engine::SceneObject* t) { return t->getComponent<shachongji>()->animator()->isInState("m_penwu2"); }},
      {kGun, qiang::kTapSeconds, [](engine::SceneObject* t) { return !t->getComponent<qiang>()->TuoDong; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game.lesson);
    show(c.game);
    engine::SceneObject* tool = at(c.game, c.game.tool);
    if (auto* gun = tool->getComponent<qiang>()) gun->startTuoDong();  // as the step does once it has asked
    int held = int(c.threshold / kDt) + 2;
    engine::Vec3 from = tool->transform().position();
    holdAndRelease(from, held, {1, 0.5f, 0});
    step(1);
    EXPECT_NEAR(tool->transform().position().x, from.x + 1, 1e-3f);
    EXPECT_NEAR(tool->transform().position().y, from.y + 0.5f, 1e-3f);
    EXPECT_FALSE(c.acted(tool)) << "held for " << held * kDt << " s";
    holdAndRelease(tool->transform().position(), int(c.threshold / kDt) - 2);
    step(1);
    EXPECT_TRUE(c.acted(tool)) << "a quick tap";
  }
}

TEST_F(InitialsToolsTest, TheHammerCatchesWithItsRaysInOrderFromTheLowest) {
  show(kHammer);
  auto* tool = at(kHammer, "chuizi");
  auto* hammer = tool->getComponent<chuizi_chongzi>();
  auto* insects = at(kHammer, "chongziAll");
  emptyOut(insects);
  engine::Vec3 h{0, 0, 0};
  tool->transform().setPosition(h);
  // One insect for each of three rays: the nearest on the fourth, one on the second, one on the
  // first beyond the rays' reach.
  strip(insects, "near_fourth", {h.x + 0.5f, h.y - 0.6f, 0});
  auto* second = strip(insects, "far_second", {h.x + 1.8f, h.y - 0.8f, 0});
  strip(insects, "out_of_reach", {h.x + 2.3f, h.y - 0.9f, 0});
  step(2);
  hammer->anmiBack();
  EXPECT_EQ(hammer->falling().chongzi.get(), second);
  EXPECT_EQ(log_->count("捕捉到虫子：far_second"), 1u);
  EXPECT_EQ(stars(), 0);  // the hammer gives no star
  // Nothing on any ray: a miss.
  tool->transform().setPosition({-6, 3, 0});
  step(1);
  hammer->anmiBack();
  EXPECT_EQ(log_->count("未捕捉到虫子"), 1u);
}

TEST_F(InitialsToolsTest, ASecondSprayWhileAnInsectStillFallsCatchesNothing) {
  show(kSpray);
  auto* tool = at(kSpray, "shachongji");
  auto* spray = tool->getComponent<shachongji>();
  auto* first = insect(kSpray, "mosquito");
  auto* second = insect(kSpray, "fly");
  auto under = [](engine::SceneObject* o) { return o->transform().position() - engine::Vec3{1.3f, 0.9f, 0}; };
  tool->transform().setPosition(under(first));
  step(1);
  tap(tool);
  EXPECT_EQ(spray->falling().chongzi.get(), first);
  EXPECT_EQ(stars(), 1);
  // Ready again while the first still falls, the spray goes under the second.
  ASSERT_TRUE(settleUntil([&] { return spray->animator()->isInState(shachongji::kReady); }, 5));
  ASSERT_TRUE(spray->falling().falling());
  tool->transform().setPosition(under(second));
  step(1);
  tap(tool);
  EXPECT_EQ(log_->count("未捕捉到虫子"), 1u);
  EXPECT_EQ(spray->falling().chongzi.get(), first);
  EXPECT_EQ(stars(), 1);
  EXPECT_FALSE(second->markedForDestroy());
}

TEST_F(InitialsToolsTest, TheChickIgnoresTapsUnlessItStandsReady) {
  show(kChick);
  auto* chick = at(kChick, "ji");
  auto* j = chick->getComponent<ji>();
  auto* bug = insect(kChick, "bug");
  auto* ant = insect(kChick, "ant");
  ASSERT_TRUE(stateIs(chick, ji::kReady));
  tap(bug);
  EXPECT_EQ(j->chongzi.get(), bug);
  EXPECT_TRUE(stateIs(chick, "peck_bug"));
  tap(ant);  // the chick is away: nothing changes
  EXPECT_EQ(j->chongzi.get(), bug);
  ASSERT_TRUE(settleUntil([&] { return j->falling().falling(); }, 5));
  EXPECT_EQ(stars(), 1);
  EXPECT_FALSE(j->chongzi);
  ASSERT_TRUE(settleUntil([&] { return stateIs(chick, ji::kReady); }, 5));
  tap(ant);
  EXPECT_EQ(j->chongzi.get(), ant);
}

TEST_F(InitialsToolsTest, ACatchingStepEndsOnceItsContainerIsEmpty) {
  // Mid-action (a swing, a puff, a shot, a hop) the last insect goes: the step moves on at once;
  // a container empty from the start moves on the first frame.
  const Game* games[] = {&kHammer, &kSpray, &kGun, &kChick};
  for (const Game* g : games) {
    SCOPED_TRACE(g->lesson);
    show(*g);
    auto* tool = at(*g, g->tool);
    if (auto* gun = tool->getComponent<qiang>()) gun->startTuoDong();
    if (g == &kChick)
      tap(insect(*g, "bug"));
    else
      tap(tool);
    step(2);
    auto* next = find(g->next);
    ASSERT_FALSE(next->activeSelf());
    emptyOut(at(*g, g->insects));
    step(1);
    EXPECT_TRUE(next->activeSelf());

    show(*g, [&] { emptyOut(at(*g, g->insects)); });
    EXPECT_TRUE(find(g->next)->activeSelf()) << "an empty container at the start";
  }
}

TEST_F(InitialsToolsTest, TheYesOrNoQuestionAnswersOnceAndListensAgainAfterTheWrongLine) {
  show("09m", "lesson/s8_game");
  auto* q = find("lesson/s8_game/tong")->getComponent<tong>();
  ASSERT_TRUE(q && q->Audio && q->Audio->clip);
  int hudong = GoodGame::instance->hudong;
  q->No();
  q->No();  // while its line is said: nothing more
  EXPECT_EQ(GoodGame::instance->hudong, hudong + 1);
  EXPECT_FALSE(q->DianJi);
  ASSERT_TRUE(settleUntil([&] { return q->DianJi; }, 10));
  EXPECT_GE(log_->count("可以再答了"), 1u);
  q->Yes();
  q->Yes();
  EXPECT_EQ(stars(), 1);
  advance(tong::kNextSeconds - 0.2);
  EXPECT_TRUE(find("lesson/s8_game")->activeSelf());
  advance(0.4);
  EXPECT_FALSE(find("lesson/s8_game")->activeSelf());
  EXPECT_TRUE(find("s9_game")->activeSelf());
}

}  // namespace pinyin::test
