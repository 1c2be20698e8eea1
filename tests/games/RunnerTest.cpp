// The letter runner through the real group packages: rounds drawn from the group, loops of six,
// the bear's run, the prize's fall onto the bear through the physics world, the feedback and
// move-on, the target said again to a child who waits, the score panel and its buttons, the way
// back to the group menu, the scene's layout inside the camera, and the group menu's walker.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/App.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "games/runner/birdMain.h"
#include "games/runner/letterClick.h"
#include "games/runner/menue.h"
#include "games/runner/player.h"
#include "games/runner/scoreCompute.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using pingyin::birdMain;
using pingyin::player;
using pingyin::scoreCompute;

class RunnerTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    engine::Random::seed(1);  // the same bird arrangements every run
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* g : {"danyunmu", "shenmu", "zhengtiyinjie"})
      for (std::string f : {std::string(g) + ".tesmo", std::string(g) + "Ver.conf"})
        std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
  }
  void open(const std::string& group) {
    loadingMain::instance->loadScenseSyncByName(group, "", true, group);
    for (int i = 0; i < 600 && scene() == group; ++i) step(1);
    waitScene(group);
    for (int i = 0; i < 600 && !(player::instance && player::instance->object().scene()->name() == group); ++i) step(1);
    ASSERT_TRUE(player::instance);
    ASSERT_TRUE(birdMain::instance);
  }
  void waitScene(const std::string& name) {
    // A scene opened without autoPlay waits for the loading screen's start button.
    for (int i = 0; i < 2000 && scene() != name; ++i) {
      auto* start = loadingMain::instance->startPlay.get();
      if (start && start->activeInHierarchy()) loadingMain::instance->starPlay();
      step(1);
    }
    ASSERT_EQ(scene(), name);
  }
  player& bear() { return *player::instance; }
  birdMain& row() { return *birdMain::instance; }
  engine::SceneObject* birdNo(int k) { return find("runner/bird/" + bear().scenseName + std::to_string(k)); }
  bool nextShown() { return bear().next && bear().next->activeSelf(); }
  // Steps until taps are accepted: the target sound has played and nothing else is going on.
  bool waitForTarget() {
    for (int i = 0; i < 6000; ++i) {
      if (bear().completed) return false;
      if (!bear().girlFlag && !bear().nexSense && !bear().audioPlaying() && !nextShown() && !row().paoStatus &&
          !bear().moveOnPending() && (row().tapStatus || row().first) && bear().target())
        return true;
      step(1);
    }
    ADD_FAILURE() << "no target was asked";
    return false;
  }
  const std::string& shownOn(int k) {
    return bear().ZM[static_cast<size_t>(bear().zmIndex[static_cast<size_t>(k - 1)])];
  }
  // The first bird showing the target (right) or another letter.
  int birdFor(bool right) {
    for (int k = 1; k <= static_cast<int>(bear().ZM.size()); ++k)
      if ((shownOn(k) == *bear().target()) == right) return k;
    return 0;
  }
  void tapBird(int k) { birdNo(k)->find("tap")->getComponent<pingyin::letterClick>()->onMouseDown(); }
  // Taps bird k for the asked target and steps until the game has moved on.
  void answerWith(int k) {
    ASSERT_GT(k, 0);
    int before = bear().playTime, loop = bear().shenmuLoopTime;
    tapBird(k);
    ASSERT_TRUE(row().paoStatus);
    for (int i = 0; i < 6000 && bear().playTime == before && bear().shenmuLoopTime == loop; ++i) step(1);
    ASSERT_TRUE(bear().playTime != before || bear().shenmuLoopTime != loop)
        << "stuck after bird " << k << " for target " << before << " of loop " << loop;
  }
  void answer(bool right) {
    ASSERT_TRUE(waitForTarget());
    answerWith(birdFor(right));
  }
  std::string panelText(const std::string& path) {
    return find("score/Panel/Image/" + path)->getComponent<engine::Text>()->text;
  }
  void waitScore() {
    for (int i = 0; i < 2000 && !bear().completed; ++i) step(1);
    ASSERT_TRUE(bear().completed);
    step(1);
  }
  // The group's letters replaced by n letters (the six single finals over again).
  void useLetters(size_t n) {
    auto letters = bear().zmList;
    auto sprites = bear().zmSpritList;
    auto sounds = bear().zmSoundList;
    bear().zmList.clear();
    bear().zmSpritList.clear();
    bear().zmSoundList.clear();
    for (size_t i = 0; i < n; ++i) {
      bear().zmList.push_back(letters[i % letters.size()] + std::to_string(i / letters.size()));
      bear().zmSpritList.push_back(sprites[i % sprites.size()]);
      bear().zmSoundList.push_back(sounds[i % sounds.size()]);
    }
    bear().renderZm();
  }
};

TEST_F(RunnerTest, GetRandomArrayDrawsDistinctValuesInRange) {
  struct Case {
    int n, lo, hi;
  } cases[] = {{6, 0, 5}, {2, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, 4, 9}};
  for (auto& c : cases)
    for (int round = 0; round < 20; ++round) {
      auto v = pingyin::GetRandomArray(c.n, c.lo, c.hi);
      ASSERT_EQ(v.size(), static_cast<size_t>(c.n));
      std::set<int> seen(v.begin(), v.end());
      EXPECT_EQ(seen.size(), v.size());
      for (int x : v) EXPECT_TRUE(x >= c.lo && x <= c.hi) << x;
    }
}

// The full value (logged) in the default number format; the panel shows it rounded.
TEST_F(RunnerTest, ScoreTextInTheDefaultNumberFormat) {
  struct Case {
    int right, sum;
    const char* text;
    const char* shown;
  } cases[] = {{5, 6, "83.3333333333333分", "83分"},
               {6, 6, "100分", "100分"},
               {0, 6, "0分", "0分"},
               {4, 6, "66.6666666666667分", "67分"},
               {1, 3, "33.3333333333333分", "33分"},
               {14, 14, "100分", "100分"},
               {0, 0, "0分", "0分"},
               {1, 8, "12.5分", "13分"}};
  for (auto& c : cases) {
    EXPECT_EQ(pingyin::scoreText(c.right, c.sum), c.text) << c.right << "/" << c.sum;
    EXPECT_EQ(pingyin::shownScoreText(c.right, c.sum), c.shown) << c.right << "/" << c.sum;
  }
}

// A whole round of the single finals: the prize falls onto the bear, each landing counts once,
// the score panel shows the counts and the store remembers the group.
TEST_F(RunnerTest, RoundToTheScorePanel) {
  struct Case {
    std::vector<bool> answers;
    const char* right;
    const char* wrong;
    const char* score;
    const char* logged;
  } cases[] = {
      {{true, true, true, true, true, false}, "5", "1", "83分", "成绩：83.3333333333333分"},
      {{true, false, true, false, true, true}, "4", "2", "67分", "成绩：66.6666666666667分"},
  };
  for (auto& c : cases) {
    open("danyunmu");
    ASSERT_FALSE(find("score/Panel")->activeSelf());
    EXPECT_TRUE(log_->contains("打开nexSense") || bear().girlFlag);
    for (bool right : c.answers) {
      ASSERT_NO_FATAL_FAILURE(answer(right));
      EXPECT_FALSE(row().jiangpinTempGameObject && row().jiangpinTempGameObject->activeSelf());
    }
    waitScore();
    EXPECT_TRUE(find("score/Panel")->activeSelf());
    EXPECT_EQ(panelText("right/Text"), c.right);
    EXPECT_EQ(panelText("error/Text"), c.wrong);
    EXPECT_EQ(panelText("sum/score"), "6");
    EXPECT_EQ(panelText("score"), c.score);
    EXPECT_TRUE(log_->contains(c.logged));
    EXPECT_EQ(world().store().getString("danyunmu"), "true");
    world().store().deleteKey("danyunmu");
  }
}

TEST_F(RunnerTest, LandingCountsOnceAndTheBearLaughsOrCries) {
  open("danyunmu");
  ASSERT_TRUE(waitForTarget());
  tapBird(birdFor(true));
  for (int i = 0; i < 6000 && bear().scoreRight == 0; ++i) step(1);
  ASSERT_EQ(bear().scoreRight, 1);
  EXPECT_TRUE(row().boxStatus);
  EXPECT_TRUE(bear().anim->getBool("xiao"));
  EXPECT_FALSE(bear().anim->getBool("ku"));
  // The prize landed through the physics world; a second collision does not count again.
  auto* c = find("runner/player")->getComponent<engine::Collider2D>();
  bear().onCollisionEnter2D(*c);
  bear().onCollisionEnter2D(*c);
  EXPECT_EQ(bear().scoreRight, 1);
  EXPECT_EQ(bear().scoreError, 0);
  // The bear stands beside the bird it ran to.
  float x = find("runner/player")->transform().position().x;
  EXPECT_NEAR(std::abs(x - row().tapPosition.x), 0.2f, 1e-4f);
}

TEST_F(RunnerTest, TapsAtTheWrongMomentAreIgnored) {
  open("danyunmu");
  // During the introduction.
  tapBird(1);
  EXPECT_FALSE(row().paoStatus);
  // During the target sound.
  for (int i = 0; i < 3000 && !log_->contains("进入字母音频"); ++i) step(1);
  ASSERT_TRUE(bear().audioPlaying());
  tapBird(birdFor(true));
  EXPECT_FALSE(row().paoStatus);
  EXPECT_FALSE(row().tapObj);
  // While the bear runs (to the far bird): the first tap's bird stays the one tapped.
  ASSERT_TRUE(waitForTarget());
  int k = 6, other = 1;
  tapBird(k);
  step(2);
  ASSERT_TRUE(row().paoStatus);
  tapBird(other);
  EXPECT_EQ(row().tapObj.get(), birdNo(k));
  // While "next" shows.
  for (int i = 0; i < 6000 && !nextShown(); ++i) step(1);
  ASSERT_TRUE(nextShown());
  int played = bear().playTime;
  tapBird(other);
  EXPECT_FALSE(row().paoStatus);
  EXPECT_EQ(bear().playTime, played);
  EXPECT_EQ(bear().scoreRight + bear().scoreError, 1);
}

// Each loop shows its own letters; the last, short loop removes the birds it does not need. With
// seed 13 the second loop's first target is on the bird the first loop ended on.
TEST_F(RunnerTest, LoopsOfSix) {
  struct Case {
    uint32_t seed;
    size_t letters;
    std::vector<size_t> loops;  // letters per loop
    int lastBirds;              // birds left in the last loop
  } cases[] = {{1, 14, {6, 6, 2}, 2}, {13, 14, {6, 6, 2}, 2}, {1, 12, {6, 6}, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.letters) + " letters, seed " + std::to_string(c.seed));
    engine::Random::seed(c.seed);
    open("danyunmu");
    useLetters(c.letters);
    for (size_t loop = 0; loop < c.loops.size(); ++loop) {
      ASSERT_EQ(bear().shenmuLoopTime, static_cast<int>(loop + 1));
      ASSERT_EQ(bear().ZM.size(), c.loops[loop]);
      for (int k = 1; k <= static_cast<int>(c.loops[loop]); ++k) {
        size_t at = 6 * loop + static_cast<size_t>(bear().zmIndex[static_cast<size_t>(k - 1)]);
        std::string shown = birdNo(k)->find("letter/Text")->getComponent<engine::Text>()->text;
        std::string want = bear().zmList[at];
        std::replace(want.begin(), want.end(), 'v', '?');
        if (want.find('?') != std::string::npos) want.replace(want.find('?'), 1, "ü");
        EXPECT_EQ(shown, want) << "loop " << loop + 1 << " bird " << k;
        EXPECT_EQ(birdNo(k)->find("letter")->getComponent<engine::SpriteRenderer>()->sprite, bear().zmSpritList[at]);
      }
      for (size_t t = 0; t < c.loops[loop]; ++t) ASSERT_NO_FATAL_FAILURE(answer(true));
      step(2);
    }
    waitScore();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(birdNo(k) != nullptr, k <= c.lastBirds) << k;
    EXPECT_EQ(panelText("sum/score"), std::to_string(c.letters));
    EXPECT_EQ(panelText("right/Text"), std::to_string(c.letters));
    EXPECT_EQ(panelText("score"), "100分");
  }
}

// Tapping the bird the bear already stands beside: the bear does not run, yet laughs or cries
// again and the game moves on. Right twice on one bird comes across loops, when the new
// arrangement puts the first target on the bird the last loop ended on.
TEST_F(RunnerTest, TheSameBirdTwiceInARow) {
  struct Case {
    bool first, second;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const int k = 3;  // a middle bird: the bear stands close enough beside it not to step at all
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.first ? "right" : "wrong") + " then " + (c.second ? "right" : "wrong"));
    open("danyunmu");
    useLetters(12);
    if (c.first && c.second) {
      for (int t = 0; t < 5; ++t) ASSERT_NO_FATAL_FAILURE(answer(true));
    }
    // Lays the current loop out again until bird k shows what the tap needs.
    auto layOutUntil = [&](auto wanted) {
      for (int i = 0; i < 1000 && !wanted(); ++i) bear().renderZm();
      ASSERT_TRUE(wanted());
    };
    ASSERT_TRUE(waitForTarget());
    ASSERT_NO_FATAL_FAILURE(layOutUntil([&] {
      bool right = shownOn(k) == *bear().target();
      if (c.first || right) return right == c.first;
      // Wrong now: the next target (right next time) or another letter.
      return (shownOn(k) == bear().ZM[static_cast<size_t>(bear().playTime)]) == c.second;
    }));
    ASSERT_NO_FATAL_FAILURE(answerWith(k));
    ASSERT_EQ(bear().shenmuLoopTime, c.first && c.second ? 2 : 1);
    ASSERT_TRUE(waitForTarget());
    ASSERT_NO_FATAL_FAILURE(layOutUntil([&] { return (shownOn(k) == *bear().target()) == c.second; }));
    ASSERT_NO_FATAL_FAILURE(answerWith(k));
    EXPECT_EQ(bear().scoreRight, (c.first && c.second ? 5 : 0) + c.first + c.second);
    EXPECT_EQ(bear().scoreError, !c.first + !c.second);
    float x = find("runner/player")->transform().position().x;
    EXPECT_NEAR(std::abs(x - row().tapPosition.x), 0.2f, 1e-4f);
    ASSERT_NO_FATAL_FAILURE(answer(true));
  }
}

TEST_F(RunnerTest, EmptyLetterListShowsTheScoreAtOnce) {
  open("danyunmu");
  useLetters(0);
  step(3);
  EXPECT_TRUE(bear().completed);
  EXPECT_TRUE(find("score/Panel")->activeSelf());
  EXPECT_EQ(panelText("sum/score"), "0");
  EXPECT_EQ(panelText("score"), "0分");
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(birdNo(k)) << k;
}

TEST_F(RunnerTest, NoPrizeToDropLandsAtOnce) {
  open("danyunmu");
  row().yesArr.clear();
  ASSERT_TRUE(waitForTarget());
  tapBird(birdFor(true));
  for (int i = 0; i < 6000 && row().paoStatus; ++i) step(1);
  EXPECT_EQ(bear().scoreRight, 1);
  EXPECT_FALSE(row().jiangpinTempGameObject);
  ASSERT_NO_FATAL_FAILURE(answer(false));
  EXPECT_EQ(bear().scoreError, 1);
  EXPECT_EQ(bear().playTime, 3);
}

// The feedback's nexSense before the move-on does not replay the current target.
TEST_F(RunnerTest, EachTargetSoundPlaysOnce) {
  open("danyunmu");
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(answer(i != 1));
  ASSERT_TRUE(waitForTarget());
  EXPECT_EQ(log_->count("进入字母音频"), 4u);
}

TEST_F(RunnerTest, ScorePanelButtons) {
  struct Case {
    const char* from;
    const char* method;
    const char* opens;
  } cases[] = {{"danyunmu", "OpenNextSense", "shenmu"},
               {"zhengtiyinjie", "OpenNextSense", "menue"},
               {"danyunmu", "closeScoreComput", "menue"}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.method);
    open(c.from);
    auto* panel = scoreCompute::instance.get();
    ASSERT_TRUE(panel);
    if (std::string(c.method) == "OpenNextSense")
      panel->OpenNextSense();
    else
      panel->closeScoreComput();
    waitScene(c.opens);
    EXPECT_EQ(loadingMain::instance->autoOpen, std::string(c.opens) == "menue");
  }
}

TEST_F(RunnerTest, NextOutsideTheGroupListOpensTheMenu) {
  loadingMain::instance->loadScenseSyncByName("menue", "", true, "");
  waitScene("menue");
  auto* holder = find("menue/title");
  auto* panel = holder->addComponent<scoreCompute>();
  step(1);
  panel->OpenNextSense();
  step(2);
  EXPECT_TRUE(log_->contains("load namemenue"));
  waitScene("menue");
}

// A round is a few targets a child can finish: at most six, each a different letter of the
// group, with its own picture and sound; a group of six keeps its order.
TEST_F(RunnerTest, RoundIsDrawnFromTheGroup) {
  struct Case {
    const char* group;
    std::vector<std::string> letters;
    bool inOrder;
  } cases[] = {
      {"shenmu",
       {"b", "p", "m",  "f",  "d",  "t", "n", "l", "g", "k", "h", "j",
        "q", "x", "zh", "ch", "sh", "r", "z", "c", "s", "y", "w"},
       false},
      {"zhengtiyinjie",
       {"zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin", "yun", "ying"},
       false},
      {"danyunmu", {"a", "o", "e", "i", "u", "v"}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.group);
    open(c.group);
    const auto& round = bear().zmList;
    ASSERT_EQ(round.size(), 6u);
    EXPECT_EQ(std::set<std::string>(round.begin(), round.end()).size(), 6u);
    ASSERT_EQ(bear().zmSoundList.size(), 6u);
    ASSERT_EQ(bear().zmSpritList.size(), 6u);
    for (size_t i = 0; i < round.size(); ++i) {
      EXPECT_NE(std::find(c.letters.begin(), c.letters.end(), round[i]), c.letters.end()) << round[i];
      ASSERT_TRUE(bear().zmSoundList[i]);
      EXPECT_EQ(bear().zmSoundList[i]->name, round[i]);
      EXPECT_TRUE(bear().zmSpritList[i]);
    }
    if (c.inOrder) {
      EXPECT_EQ(round, c.letters);
    }
    EXPECT_EQ(bear().shenmuLoopTime, 1);
    EXPECT_EQ(bear().ZM, round);
  }
}

// A child who does not tap hears the target again every 8 s, three times at most, while the
// birds pulse; a new target starts the count again. The replay control says it at any time
// while the target is asked, never during the introduction.
TEST_F(RunnerTest, WaitingChildHearsTheTargetAgain) {
  open("danyunmu");
  auto* replay = find("titleBar/replay")->getComponent<engine::Button>();
  ASSERT_TRUE(replay);
  replay->click();
  EXPECT_FALSE(log_->contains("再听一次"));
  ASSERT_TRUE(waitForTarget());
  auto birdScale = [&] { return birdNo(1)->transform().localScale().x; };
  step(60 * 7);
  EXPECT_EQ(log_->count("再说一次"), 0u);
  float widest = 1;
  for (int i = 0; i < 60 * 3; ++i) {
    step(1);
    widest = std::max(widest, birdScale());
  }
  EXPECT_EQ(log_->count("再说一次：" + *bear().target()), 1u);
  EXPECT_GT(widest, 1.05f);
  step(60 * 40);
  EXPECT_EQ(log_->count("再说一次"), 3u);
  EXPECT_FLOAT_EQ(birdScale(), 1);
  replay->click();
  EXPECT_TRUE(bear().audioPlaying());
  EXPECT_TRUE(log_->contains("再听一次：" + *bear().target()));
  // Said again while its sound still plays: it starts over.
  replay->click();
  EXPECT_EQ(log_->count("再听一次"), 2u);
  ASSERT_NO_FATAL_FAILURE(answer(true));
  ASSERT_TRUE(waitForTarget());
  step(60 * 9);
  EXPECT_EQ(log_->count("再说一次"), 4u);
}

// The back key in a group scene goes back to the group menu without the exit question; in the
// menu it still asks.
TEST_F(RunnerTest, BackKeyInARoundOpensTheMenu) {
  open("shenmu");
  ASSERT_TRUE(waitForTarget());
  auto pressBack = [&] {
    world().input().setKeyHeld(engine::Key::Back, true);
    step(3);
    world().input().setKeyHeld(engine::Key::Back, false);
    step(3);
  };
  pressBack();
  waitScene("menue");
  EXPECT_FALSE(log_->contains("返回键：次数"));
  for (int i = 0; i < 300 && pingyin::player::instance; ++i) step(1);
  pressBack();
  EXPECT_TRUE(log_->contains("返回键：次数0"));
  EXPECT_EQ(scene(), "menue");
}

// Everything of the runner stays inside the camera's view and the backdrop covers it, wherever
// the bear runs and however it laughs; the birds' letters keep apart.
TEST_F(RunnerTest, TheSceneStaysInsideTheView) {
  open("zhengtiyinjie");
  engine::Camera* cam = engine::Camera::main(world());
  ASSERT_TRUE(cam);
  engine::Vec2 screen = world().app().screenSize();
  struct Box {
    float x0, y0, x1, y1;
  };
  auto screenBox = [&](engine::SceneObject& o, engine::Vec2 halfWorld) {
    engine::Vec3 p = o.transform().position();
    engine::Vec3 a = cam->worldToScreenPoint({p.x - halfWorld.x, p.y - halfWorld.y, p.z});
    engine::Vec3 b = cam->worldToScreenPoint({p.x + halfWorld.x, p.y + halfWorld.y, p.z});
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  auto spriteBox = [&](engine::SceneObject& o) {
    auto* sr = o.getComponent<engine::SpriteRenderer>();
    engine::Vec3 s = o.transform().lossyScale();
    float w = sr->sprite->rect.width / sr->sprite->pixelsPerUnit,
          h = sr->sprite->rect.height / sr->sprite->pixelsPerUnit;
    return screenBox(o, {std::abs(w * s.x) / 2, std::abs(h * s.y) / 2});
  };
  auto inside = [&](Box b) {
    return b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= screen.x + 0.5f && b.y1 <= screen.y + 0.5f;
  };
  auto checkAll = [&](const std::string& when) {
    SCOPED_TRACE(when);
    for (const char* backdrop : {"runner/background", "runner/ground"}) {
      Box b = spriteBox(*find(backdrop));
      EXPECT_LE(b.x0, 0) << backdrop;
      EXPECT_GE(b.x1, screen.x) << backdrop;
    }
    EXPECT_LE(spriteBox(*find("runner/background")).y0, 0);
    EXPECT_GE(spriteBox(*find("runner/background")).y1, screen.y);
    std::vector<engine::SceneObject*> shown;
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
      if (!o.activeSelf()) return;
      if (o.getComponent<engine::SpriteRenderer>() && o.name() != "background" && o.name() != "ground")
        shown.push_back(&o);
      for (auto& c : o.children()) walk(*c);
    };
    walk(*find("runner"));
    for (auto* o : shown) {
      Box b = spriteBox(*o);
      EXPECT_TRUE(inside(b)) << o->parent()->name() << "/" << o->name() << " " << b.x0 << "," << b.y0 << " " << b.x1
                             << "," << b.y1;
    }
  };
  checkAll("introduction");
  // The prizes are big enough to see falling (a tenth of the screen's height at least).
  for (auto& prize : find("runner/jiangpin")->children()) {
    Box b = spriteBox(*prize);
    EXPECT_GE(b.x1 - b.x0, screen.y / 10) << prize->name();
  }
  // The letters: each within the view and clear of its neighbours.
  float lastRight = -1;
  for (int k = 1; k <= 6; ++k) {
    auto* label = birdNo(k)->find("letter/Text");
    engine::Vec3 w[4];
    label->transform().worldCorners(w);
    Box b = screenBox(*label, {std::abs(w[2].x - w[0].x) / 2, std::abs(w[2].y - w[0].y) / 2});
    EXPECT_TRUE(inside(b)) << k;
    EXPECT_GT(b.x0, lastRight) << k;
    lastRight = b.x1;
  }
  // The bear at both ends of the row, laughing and crying there.
  for (int k : {1, 6, 1}) {
    ASSERT_TRUE(waitForTarget());
    tapBird(k);
    float widest = 0;
    for (int i = 0; i < 6000 && !nextShown(); ++i) {
      step(1);
      widest = std::max(widest, std::abs(find("runner/player/body")->transform().localScale().x));
      if (i % 20 == 0) checkAll("bear at bird " + std::to_string(k));
    }
    EXPECT_LE(widest, 0.55f * 1.13f);
  }
}

// Every button of the menu, a group scene and its score panel has a label that stands out from
// the button.
TEST_F(RunnerTest, ButtonLabelsStandOut) {
  auto luminance = [](engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  auto checkButtons = [&](const std::string& name) {
    SCOPED_TRACE(name);
    int buttons = 0;
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
      if (o.getComponent<engine::Button>()) {
        ++buttons;
        auto* image = o.getComponent<engine::Image>();
        auto* label = o.getComponentInChildren<engine::Text>(true);
        ASSERT_TRUE(image && label) << o.name();
        EXPECT_FALSE(label->text.empty()) << o.name();
        EXPECT_GE(std::abs(luminance(image->color) - luminance(label->color)), 0.4f) << o.name() << " " << label->text;
      }
      for (auto& c : o.children()) walk(*c);
    };
    for (auto& root : world().activeScene()->roots()) walk(*root);
    EXPECT_GE(buttons, 2);
  };
  open("danyunmu");
  checkButtons("danyunmu");
  loadingMain::instance->loadScenseSyncByName("menue", "", true, "");
  waitScene("menue");
  checkButtons("menue");
}

// The walker steps stop by stop to the tapped group, then its scene opens.
TEST_F(RunnerTest, MenuWalkerWalksToTheTappedGroup) {
  loadingMain::instance->loadScenseSyncByName("menue", "", true, "");
  waitScene("menue");
  step(2);
  auto* walker = menue::player::instance.get();
  ASSERT_TRUE(walker);
  ASSERT_EQ(walker->positions.size(), 6u);
  std::vector<float> stops;
  for (auto p : walker->positions) stops.push_back(p.x);
  find("menue/shenmu")->getComponent<menue::groupButton>()->onClick();
  EXPECT_TRUE(walker->starMove);
  auto* at = find("menue/walker");
  walker->fixedUpdate();
  EXPECT_FLOAT_EQ(at->transform().position().x, stops[0]);
  EXPECT_TRUE(walker->starMove);
  walker->fixedUpdate();
  EXPECT_FLOAT_EQ(at->transform().position().x, stops[1]);
  EXPECT_FALSE(walker->starMove);
  waitScene("shenmu");
}

}  // namespace pinyin::test
