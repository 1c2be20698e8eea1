// The loading screen: requests, progress, start button, packages and failures.
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "frame/sceneButtons.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class LoadingTest : public AppFixture {
 protected:
  // The loader exists only after booting and a few frames. A failed assertion here also keeps the
  // test body from running, so the tests use the pointer unchecked.
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    loader = loadingMain::instance.get();
    ASSERT_NE(loader, nullptr);
  }
  // A missing object counts as not shown. Only the object's own flag is read, so a child can be
  // shown while its parent panel is hidden.
  bool shown(const std::string& path) { return find(path) && find(path)->activeSelf(); }
  float fillWidth() { return find("loading/Panel/progress/static/progress")->transform().sizeDelta().x; }
  float frameWidth() { return find("loading/Panel/progress/static")->transform().rect().width; }
  engine::Sprite* background() { return find("loading/Panel/backGround")->getComponent<engine::Image>()->sprite.get(); }
  // Press and release go to the same object, which makes a click without working out a screen
  // position.
  void tapStart() {
    auto* b = find("loading/Panel/backGround/load_play");
    world().events().pressObject(world(), *b, {});
    world().events().releaseObject(world(), b, {});
  }
  loadingMain* loader = nullptr;
};

TEST_F(LoadingTest, LessonKeyLoadsItsPackageAndWaitsForTheStartButton) {
  writePackage("01a", "01a");
  // The arguments are the lesson key or scene name, the title, whether to start without the
  // button, and the package name. The empty title shows as the default text checked below.
  loader->loadScenseSyncByName("a", "", false, "01a");
  step(1);
  EXPECT_TRUE(shown("loading/Panel"));
  ASSERT_NE(background(), nullptr);
  // The picture's name is "dym_loading" followed by the name as requested, here the key "a" and
  // not the scene "01a".
  EXPECT_EQ(background()->name, "dym_loadinga");
  // A picture made for the screen, not a thumbnail stretched over it.
  EXPECT_GE(background()->texture->width(), 1280);
  EXPECT_GE(background()->texture->height(), 720);
  EXPECT_EQ(find("loading/Panel/backGround/Text")->getComponent<engine::Text>()->text, "加载中...");

  // Track the bar: it grows frame by frame while the previous scene is released, stands at 1/1.9
  // of the frame while the package loads, and never moves backwards.
  float last = 0, atPackage = -1;
  int growing = 0;
  for (int i = 0; i < 64 * 3; ++i) {
    step(1);
    float w = fillWidth();
    EXPECT_GE(w + 1e-3f, last);
    // Growth counts only while both flags are still false, which is the release of the previous
    // scene. The small margin keeps float noise from counting as growth.
    if (!loader->isUpdateLoadFile && !loader->starLoading && w > last + 1e-3f) ++growing;
    // Keeps the width from the first frame of the package phase only. If that phase is never seen,
    // the value stays -1 and the check after the loop fails.
    if (loader->isUpdateLoadFile && !loader->starLoading && atPackage < 0) atPackage = w;
    last = w;
  }
  EXPECT_GE(growing, 60);  // about every frame of the 1.5 s release
  EXPECT_NEAR(atPackage, frameWidth() / 1.9f, 0.01f);
  EXPECT_TRUE(log_->contains("加载资源"));
  EXPECT_TRUE(log_->contains("保存状态True"));
  // Ready: start button shown, bar hidden, nothing activated.
  EXPECT_EQ(scene(), "IndirectScene");
  EXPECT_TRUE(shown("loading/Panel/backGround/load_play"));
  EXPECT_FALSE(shown("loading/Panel/progress"));
  // The operation stops at 0.9 while activation is held back, yet the bar is full: 1/1.9 for the
  // release plus 0.9/1.9 for the load makes 1.
  EXPECT_FLOAT_EQ(loader->operation->progress(), 0.9f);
  EXPECT_NEAR(fillWidth(), frameWidth(), 0.01f);
  // More time alone must not enter the scene; only the tap does.
  advance(2);
  EXPECT_EQ(scene(), "IndirectScene");

  tapStart();
  EXPECT_TRUE(log_->contains("qweasdazxc"));
  step(3);
  EXPECT_EQ(scene(), "01a");
  EXPECT_TRUE(log_->contains("场景加载完成"));
  EXPECT_FALSE(shown("loading/Panel"));
  EXPECT_FALSE(loader->isLoading);
  EXPECT_EQ(loader->SceneseName, "01a");
  // The package is no longer loaded once its scene has been entered, so entering the lesson again
  // has to open it again.
  EXPECT_TRUE(world().packages().loaded().empty());
}

TEST_F(LoadingTest, LessonEnteredAgainWithoutPackageNameReopensItsPackage) {
  writePackage("01a", "01a");
  loader->loadScenseSyncByName("01a", "", true, "01a");
  step(1);
  ASSERT_NE(background(), nullptr);  // the default picture when there is no scene-specific one
  EXPECT_EQ(background()->name, "loading_xiaoji");
  advance(3);
  ASSERT_EQ(scene(), "01a");
  // Going to the map first makes the next request a real second load of the lesson, after its
  // package was let go.
  loader->loadScenseSyncByName("pinyin_map", "加载中...", true, "");
  advance(3);
  ASSERT_EQ(scene(), "pinyin_map");
  // Replay passes no package name.
  loader->loadScenseSyncByName("01a", "加载中...", true, "");
  // With an empty package name the loader can reach "01a" only by working out the package from the
  // scene; otherwise it would end on the map, as failures do.
  advance(3);
  EXPECT_EQ(scene(), "01a");
  EXPECT_EQ(loader->SceneseName, "01a");
}

TEST_F(LoadingTest, SecondRequestWhileLoadingIsRefusedAndTheFirstFinishes) {
  loader->loadScenseSyncByName("pinyin_map", "", true, "");
  step(2);
  // Two frames in, the first load is still running. The refused request is dropped, not queued, so
  // the run ends on the map and not on Welcome.
  loader->loadScenseSyncByName("Welcome", "", true, "");
  EXPECT_TRUE(log_->contains("当前以有关卡加载"));
  advance(3);
  EXPECT_EQ(scene(), "pinyin_map");
  EXPECT_FALSE(loader->isLoading);
}

TEST_F(LoadingTest, AutoPlayActivatesWithoutTheButtonAndTitleIsShown) {
  loader->loadScenseSyncByName("pinyin_map", "去地图", true, "");
  step(1);
  EXPECT_EQ(find("loading/Panel/backGround/Text")->getComponent<engine::Text>()->text, "去地图");
  ASSERT_NE(background(), nullptr);
  EXPECT_EQ(background()->name, "dym_loadingpinyin_map");
  advance(3);
  EXPECT_EQ(scene(), "pinyin_map");
  EXPECT_FALSE(shown("loading/Panel/backGround/load_play"));
}

TEST_F(LoadingTest, RefusedRequestsLeaveTheLoaderUsable) {
  loader->loadScenseSyncByName("", "", true, "");
  EXPECT_TRUE(log_->contains("error: scense name not be null"));
  EXPECT_FALSE(loader->isLoading);
  // No load has been started, so there is no operation to activate; the call logs an error and
  // returns.
  loader->starPlay();
  EXPECT_TRUE(log_->contains("error: set allowScenseAcivation fail, opertaion not be null"));
  openScenseByName* opener = find("Canvas")->getComponent<openScenseByName>();
  ASSERT_NE(opener, nullptr);
  // The button component refuses an empty name with its own message, worded differently from the
  // loader's, and leaves the loader idle.
  opener->openScense("");
  EXPECT_TRUE(log_->contains("error: scense name not allowed empty"));
  EXPECT_FALSE(loader->isLoading);

  opener->openScense("pinyin_map");
  advance(3);
  EXPECT_EQ(scene(), "pinyin_map");
}

TEST_F(LoadingTest, FailuresFallBackToTheMap) {
  struct Case {
    const char* name;
    const char* resName;
  } cases[] = {{"12l", "12l"},          // package file missing
               {"no_such_scene", ""}};  // scene missing
  for (auto& c : cases) {
    // Every case starts from Welcome. The case before it ended on the map, where a fallback to the
    // map could not be told from no change at all.
    loader->loadScenseSyncByName("Welcome", "", true, "");
    advance(3);
    ASSERT_EQ(scene(), "Welcome");
    // The start button is not asked for here: with the flag false and no tap, the fallback must
    // still enter the map by itself.
    loader->loadScenseSyncByName(c.name, "", false, c.resName);
    advance(5);
    EXPECT_EQ(scene(), "pinyin_map") << c.name;
    // A flag left set would make the loader refuse later requests, so all three must be cleared on
    // the failure path too.
    EXPECT_FALSE(loader->isLoading) << c.name;
    EXPECT_FALSE(loader->starLoading) << c.name;
    EXPECT_FALSE(loader->isUpdateLoadFile) << c.name;
    EXPECT_FALSE(shown("loading/Panel")) << c.name;
  }
}

}  // namespace pinyin::test
