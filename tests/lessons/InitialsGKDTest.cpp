// The touch games of lessons g, k and d on their real built scenes: the frog that ignores taps
// while it eats, the frog step's end, the gem that shrinks into the furnace, the statics of
// lesson k after a reload, and the late hint of lesson k.
#include <filesystem>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "frame/loadingMain.h"
#include "lessonkit/LessonSteps.h"
#include "lessons/initials/g/Baoshi.h"
#include "lessons/initials/k/Timeline_way.h"
#include "lessons/initials/k/kMain.h"
#include "lessons/initials/k/sm_k_chongzi.h"
#include "lessons/initials/k/sm_k_qingwa.h"
#include "lessons/initials/k/zhaoK.h"
#include "support/AppFixture.h"

namespace pinyin::test {

namespace k16 = pinyin::shenmu::k16;
namespace g15 = pinyin::shenmu::g15;

class InitialsGKDTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (std::string key : {"15g", "16k"})
      for (std::string f : {key + ".tesmo", key + "Ver.conf"})
        std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
  }
  void open(const std::string& name) {
    ASSERT_TRUE(loadingMain::instance);
    size_t loads = log_->count("scene loaded: " + name);
    loadingMain::instance->loadScenseSyncByName(name, "", true, name);
    for (int i = 0; i < 600 && log_->count("scene loaded: " + name) == loads; ++i) step(1);
    ASSERT_EQ(scene(), name);
    step(2);
  }
  // Shows a game step (a root of the scene) in place of the lesson's first step.
  engine::SceneObject* show(const std::string& stepName) {
    if (auto* first = find("lesson/s1_video")) first->setActive(false);
    auto* s = find(stepName);
    EXPECT_TRUE(s) << stepName;
    if (!s) return nullptr;
    s->setActive(true);
    step(2);
    return s;
  }
  k16::sm_k_chongzi* insect(int k) {
    auto* o = find("s8_game/chongzi_All/chongzi" + std::to_string(k));
    return o ? o->getComponent<k16::sm_k_chongzi>() : nullptr;
  }
};

TEST_F(InitialsGKDTest, FrogIgnoresInsectTapsWhileItCannotEat) {
  open("16k");
  auto* stepObj = show("s8_game");
  ASSERT_TRUE(stepObj);
  auto* frog = find("s8_game/qingwa")->getComponent<k16::sm_k_qingwa>();
  auto* tongue = frog->shetou.get();
  auto* first = insect(1);
  auto* second = insect(2);
  ASSERT_TRUE(frog && tongue && first && second);
  frog->Startdianji();
  first->tapped();
  ASSERT_EQ(k16::kMain::instance->thisName, "chongzi1");
  // The tongue reaches the first insect and holds it on its way back.
  for (int i = 0; i < 64 && first->object().parent() != tongue; ++i) step(1);
  ASSERT_EQ(first->object().parent(), tongue);

  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"the tongue holds an insect", [] { k16::sm_k_qingwa::StartChongzi = true; }},
      {"an insect is being eaten", [] { k16::sm_k_qingwa::StartChongzi = false; }},
      {"taps have not started", [] { k16::sm_k_qingwa::StartDianJi = false; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool dianji = k16::sm_k_qingwa::StartDianJi, chongzi = k16::sm_k_qingwa::StartChongzi;
    c.arrange();
    second->tapped();
    EXPECT_TRUE(second->DianJi);
    EXPECT_EQ(k16::kMain::instance->thisName, "chongzi1");
    EXPECT_FALSE(frog->anim->getBool("chi2"));
    k16::sm_k_qingwa::StartDianJi = dianji;
    k16::sm_k_qingwa::StartChongzi = chongzi;
  }
  // Eaten, the tongue is empty again and the next tap is taken.
  ASSERT_TRUE(settleUntil([&] { return log_->count("吃掉了chongzi1") > 0; }));
  step(1);
  second->tapped();
  EXPECT_FALSE(second->DianJi);
  EXPECT_EQ(k16::kMain::instance->thisName, "chongzi2");
}

TEST_F(InitialsGKDTest, FrogStepEndsWhenNoInsectIsLeft) {
  struct Case {
    const char* what;
    bool eatAll;  // eaten one by one, or none there when taps start
  } cases[] = {{"the last insect eaten", true}, {"none to eat", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    open("16k");
    auto* stepObj = show("s8_game");
    ASSERT_TRUE(stepObj);
    auto* frog = find("s8_game/qingwa")->getComponent<k16::sm_k_qingwa>();
    auto* container = find("s8_game/chongzi_All");
    if (c.eatAll) {
      frog->Startdianji();
      for (int k = 1; k <= 3; ++k) {
        insect(k)->tapped();
        std::string eaten = "吃掉了chongzi" + std::to_string(k);
        ASSERT_TRUE(settleUntil([&] { return log_->count(eaten) > 0; }));
        if (k < 3) {
          step(1);
          EXPECT_TRUE(stepObj->activeSelf()) << "insects are left";
        }
      }
      advance(k16::sm_k_qingwa::kCheckSeconds);
      step(2);
    } else {
      for (auto& bug : container->children()) world().destroy(bug.get());
      step(1);
      frog->Startdianji();
    }
    EXPECT_FALSE(stepObj->activeSelf());
    EXPECT_TRUE(find("s9_game")->activeSelf());
    EXPECT_FALSE(k16::sm_k_qingwa::StartDianJi);
  }
}

TEST_F(InitialsGKDTest, GemShrinksToNothingAndIsDestroyedOnce) {
  // Any start scale: neither axis goes below 0, and the gem goes (and the furnace burns) once.
  engine::Vec3 starts[] = {{1, 1, 1}, {1, 0.01f, 1}, {0, 0.5f, 1}};
  for (auto s0 : starts) {
    SCOPED_TRACE(testing::Message() << s0.x << "," << s0.y);
    open("15g");
    ASSERT_TRUE(show("s8_game"));
    auto* gem = find("s8_game/baoshi")->getComponent<g15::Baoshi>();
    auto* furnace = find("s8_game/luzi")->getComponent<engine::Animator>();
    ASSERT_TRUE(gem && furnace);
    engine::Ref<g15::Baoshi> ref(gem);
    gem->transform().setLocalScale(s0);
    gem->move2 = true;
    int frames = 0;
    for (; ref && frames < 64; ++frames) {
      engine::Vec3 s = ref->transform().localScale();
      EXPECT_GE(s.x, 0);
      EXPECT_GE(s.y, 0);
      step(1);
    }
    EXPECT_FALSE(ref) << "the gem is destroyed";
    step(2);
    EXPECT_TRUE(furnace->isInState("burn"));
    advance(2);
    EXPECT_TRUE(furnace->isInState("glow"));
    EXPECT_FALSE(furnace->isTriggerSet("1")) << "the furnace is told once";
  }
}

TEST_F(InitialsGKDTest, LessonKStaticsStartAfreshInEachLoadedScene) {
  open("16k");
  show("s8_game");
  show("s9_game");
  k16::sm_k_qingwa::StartDianJi = true;
  k16::sm_k_qingwa::StartChongzi = false;
  k16::Timeline_way::BaoshiOn = k16::Timeline_way::TuoDong = k16::Timeline_way::LuziOn = true;
  open("16k");
  show("s8_game");
  show("s9_game");
  EXPECT_FALSE(k16::sm_k_qingwa::StartDianJi);
  EXPECT_TRUE(k16::sm_k_qingwa::StartChongzi);
  EXPECT_FALSE(k16::Timeline_way::BaoshiOn);
  EXPECT_FALSE(k16::Timeline_way::TuoDong);
  EXPECT_FALSE(k16::Timeline_way::LuziOn);
  ASSERT_TRUE(k16::kMain::instance);
  EXPECT_EQ(k16::kMain::instance->object().scene(), find("s8_game")->scene());
}

TEST_F(InitialsGKDTest, LateHintCountsDownOnlyWhileTheStepWaits) {
  open("16k");
  auto* stepObj = show("s9_game");
  ASSERT_TRUE(stepObj);
  auto* hint = stepObj->getComponent<k16::zhaoK>();
  auto* hand = find("s9_game/ui/handK");
  ASSERT_TRUE(hint && hand);
  EXPECT_FALSE(hand->activeSelf());
  // The narration plays (the step does not wait yet): no count.
  Timeline_::Stop_key = false;
  float before = hint->time;
  advance(1);
  EXPECT_FLOAT_EQ(hint->time, before);
  // Waiting: shown once 10 s are counted, then the count is 100 s.
  Timeline_::Stop_key = true;
  hint->time = k16::zhaoK::kFirst;
  advance(k16::zhaoK::kFirst - 0.5);
  EXPECT_FALSE(hand->activeSelf());
  Timeline_::Stop_key = false;
  advance(2);
  EXPECT_FALSE(hand->activeSelf()) << "paused while the step does not wait";
  Timeline_::Stop_key = true;
  advance(0.6);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_GT(hint->time, k16::zhaoK::kAgain - 1);
}

}  // namespace pinyin::test
