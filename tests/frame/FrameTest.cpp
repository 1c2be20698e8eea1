// Bootstrap, the lesson catalogue and the back key.
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "frame/globalData.h"
#include "frame/loadStatic.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using FrameTest = AppFixture;

// Passing the bootstrap scene leads on to Welcome, and the objects under test sit in the
// persistent scene, so they are still there to be listed after the change of scene.
TEST_F(FrameTest, BootstrapCreatesTheFrameworkObjectsOnceInOrder) {
  boot();
  step(2);
  EXPECT_EQ(scene(), "Welcome");
  auto& roots = world().persistentScene().roots();
  std::vector<std::string> names;
  for (auto& r : roots) names.push_back(r->name());
  std::vector<std::string> expected{"backSoundControl",      "GLOBAL_DATA", "setting",   "loading",      "touch",
                                    "Canvas_pinyin_gengxin", "timeOut",     "load_yuan", "login_weixin", "Micro"};
  // The framework objects keep their creation order; other persistent objects may follow.
  std::vector<std::string> framework;
  // Walks the actual roots, not the expected names, so the result keeps creation order. An object
  // created twice would appear twice and fail the comparison, while unrelated persistent roots are
  // passed over.
  for (auto& n : names)
    if (std::find(expected.begin(), expected.end(), n) != expected.end()) framework.push_back(n);
  EXPECT_EQ(framework, expected);
  ASSERT_NE(globalData::instance.get(), nullptr);

  // Entering the bootstrap scene again creates nothing.
  size_t before = roots.size();
  world().loadScene("pinyin_index");
  step(3);
  EXPECT_EQ(scene(), "Welcome");
  EXPECT_EQ(world().persistentScene().roots().size(), before);
}

// A key is the scene name without its two leading digits, matched exactly: "v" gives "06v" and
// "ve" gives "37ve", while the full name "24zh" and the empty key give nothing.
TEST_F(FrameTest, CatalogueLooksUpKeysOnly) {
  boot();
  step(1);
  auto* g = globalData::instance.get();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ScenseLib.size(), 63u);
  struct Case {
    const char* key;
    std::optional<std::string> scene;
  } cases[] = {{"zh", "24zh"}, {"24zh", std::nullopt}, {"v", "06v"},       {"ve", "37ve"},
               {"vn", "43vn"}, {"a", "01a"},           {"ying", "63ying"}, {"", std::nullopt}};
  for (auto& c : cases) EXPECT_EQ(g->sceneFor(c.key), c.scene) << c.key;
  // Scene names never occur inside another name except at its own boundary.
  for (auto& a : lessonCatalogue()) {
    // Guards code that searches for a scene name inside a longer string: if one name were part of
    // another, such a search would hit the wrong lesson.
    for (auto& b : lessonCatalogue()) {
      if (std::string(a.scene) != b.scene) {
        EXPECT_EQ(std::string(b.scene).find(a.scene), std::string::npos);
      }
    }
  }
}

class BackKeyTest : public AppFixture {
 protected:
  // Holds Back down for the given time, then releases it and runs two more frames so the release
  // is seen before the next press. Without that gap two presses could count as one long hold.
  void press(double holdSeconds) {
    world().input().setKeyHeld(engine::Key::Back, true);
    advance(holdSeconds);
    world().input().setKeyHeld(engine::Key::Back, false);
    step(2);
  }
  bool exitPanelShown() { return find("GLOBAL_DATA/outApp/Panel")->activeSelf(); }
  // The back key's toasts (the update check at start-up has its own).
  size_t backToasts() {
    // Each comparison adds 0 or 1. The method is checked first, so args.at(0) is read only for
    // toast calls and cannot throw on calls without arguments.
    size_t n = 0;
    for (auto& c : host_->calls()) n += c.method == "showAndroidToast" && c.args.at(0) == "再按一次返回退出";
    return n;
  }
};

TEST_F(BackKeyTest, OnePressShowsToastAndExitPanelAndKeepsRunning) {
  boot();
  step(2);
  EXPECT_FALSE(exitPanelShown());
  press(0.5);  // held across many samples: counts once
  EXPECT_EQ(backToasts(), 1u);
  EXPECT_TRUE(log_->contains("返回键：次数0"));
  EXPECT_TRUE(exitPanelShown());
  EXPECT_FALSE(world().app().quitRequested());

  // 2.5 s outlasts the two-second window, so the count is back at 0 and the next press is a first
  // press again: another toast, no quit.
  advance(2.5);
  EXPECT_EQ(globalData::instance->closeAppTime, 0);
  press(0.1);
  EXPECT_EQ(backToasts(), 2u);
  EXPECT_FALSE(world().app().quitRequested());
}

TEST_F(BackKeyTest, TwoPressesWithinTwoSecondsQuit) {
  boot();
  step(2);
  press(0.1);
  // With the 0.1 s hold this puts the second press about 1.1 s after the first, inside the window.
  advance(1.0);
  EXPECT_FALSE(world().app().quitRequested());
  press(0.1);
  EXPECT_TRUE(world().app().quitRequested());
}

TEST_F(BackKeyTest, ExitPanelButtonsCloseAndQuit) {
  boot();
  step(2);
  press(0.1);
  ASSERT_TRUE(exitPanelShown());
  world().events().pressObject(world(), *find("GLOBAL_DATA/outApp/Panel/box/close"), {});
  world().events().releaseObject(world(), find("GLOBAL_DATA/outApp/Panel/box/close"), {});
  EXPECT_FALSE(exitPanelShown());
  press(0.1);
  world().events().pressObject(world(), *find("GLOBAL_DATA/outApp/Panel/box/goOut"), {});
  world().events().releaseObject(world(), find("GLOBAL_DATA/outApp/Panel/box/goOut"), {});
  EXPECT_TRUE(world().app().quitRequested());
}

}  // namespace pinyin::test
