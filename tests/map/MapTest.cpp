// The map on the real scene: lesson taps, the content check, panels and decorations.
#include <condition_variable>
#include <mutex>

#include "content/PackageFetch.h"
#include "engine/anim/Animator.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Files.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/globalData.h"
#include "frame/loadingMain.h"
#include "map/buttonEvent.h"
#include "progress/PlayNum.h"
#include "progress/TipNum.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

// Plays the map scene against a local server that stands in for both the resource host and the app
// server. A lesson tap asks for the lesson's version file, downloads the package, hands over to
// the loading screen and ends at a start button; the tests break this chain at different points.
// They judge it by request counts, toasts recorded by the host, log lines, stored files and the
// scene tree. Lesson taps are preceded by settleFor(2.1), since a second tap after only one second
// starts nothing.
class MapTest : public AppFixture {
 protected:
  // Both addresses point at the test server. The resource address ends in /res/, which is why the
  // paths in the request handlers begin with it.
  void configure(AppOptions& o) override {
    o.resources = server.base() + "/res/";
    o.server = server.base();
  }
  void SetUp() override {
    AppFixture::SetUp();
    server.onRequest([this](const TestServer::Request& r) -> TestServer::Reply {
      // Being offline is played by a server that refuses every request with 503, whatever the
      // path.
      if (!online) return {503, "down", "text/plain"};
      if (r.path == "/res/24zhVer.conf") return {200, "version=1", "text/plain"};
      if (r.path == "/res/24zh.tesmo") return {200, packageBytes, "application/octet-stream"};
      return {404, "", "text/plain"};
    });
    boot();
    step(2);
    world().loadScene("pinyin_map");
    step(2);
    ASSERT_EQ(scene(), "pinyin_map");
    PlayNum::instance->isalreadyPlayscName = false;  // any lesson may open
    // A real package for 24zh, as the packer would make it.
    writePackage("pkg-source", "24zh");
    // The bytes are kept in memory for the server and the file is removed, so the data folder
    // holds no copy of the package and a lesson tap really has to download it.
    packageBytes = engine::files::readText(dataDir_ / "pkg-source.tesmo");
    engine::files::remove(dataDir_ / "pkg-source.tesmo");
  }
  // The last toast shown, or "".
  std::string lastToast() {
    // Searches from the newest call backwards and passes over toasts recorded without a text.
    for (auto it = host_->calls().rbegin(); it != host_->calls().rend(); ++it)
      if (it->method == "showAndroidToast" && !it->args.empty()) return it->args[0];
    return "";
  }
  // Press and release go through the event system, so the button reacts as it would to a finger. A
  // failed ASSERT leaves only this helper, and the calling test runs on.
  void tap(const std::string& path) {
    auto* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    world().events().pressObject(world(), *o, {});
    world().events().releaseObject(world(), o, {});
  }
  void showPanel(const std::string& name) {
    world().sendMessage(*find("maps"), "openMeune", name);
    step(1);
  }

  TestServer server;
  // The default request handler reads this and packageBytes at each request, so a test changes the
  // server's next answer by setting them.
  bool online = true;
  std::string packageBytes;
};

TEST_F(MapTest, LessonTapFetchesTheVersionFileAndOpensTheLesson) {
  settleFor(2.1);
  // The zh lesson is on the second panel, which has to be shown before its button is tapped.
  showPanel("pinyin_2map");
  tap("lesson_zh/item/btn");
  ASSERT_TRUE(settleUntil([&] { return server.count("/res/24zhVer.conf") >= 1; }));
  EXPECT_TRUE(log_->contains("scense name == zh"));
  // Once the version file is answered, the download panel sits under the button, named after the lesson.
  ASSERT_TRUE(settleUntil([&] { return find("lesson_zh/item/btn/24zh") != nullptr; }));
  ASSERT_TRUE(settleUntil([&] { return find("loading/Panel/backGround/load_play")->activeSelf(); }));
  // Exactly one download: neither the map nor the loading screen may fetch the package again.
  EXPECT_EQ(server.count("/res/24zh.tesmo"), 1u);
  EXPECT_TRUE(engine::files::exists(packageFile(world(), "24zh")));
  EXPECT_EQ(engine::files::readText(versionFile(world(), "24zh")), "version=1");
  // No automatic start: the start button waits.
  EXPECT_EQ(scene(), "IndirectScene");
  EXPECT_TRUE(find("loading/Panel/backGround/load_play")->activeSelf());
  // The title shows the number and the key of the lesson separately: 24zh becomes lesson 24, zh.
  EXPECT_EQ(find("loading/Panel/backGround/Text")->getComponent<engine::Text>()->text, "第24课  zh");
  world().events().pressObject(world(), *find("loading/Panel/backGround/load_play"), {});
  world().events().releaseObject(world(), find("loading/Panel/backGround/load_play"), {});
  EXPECT_TRUE(settleUntil([&] { return scene() == "24zh"; }));
}

TEST_F(MapTest, TwoTapsOneSecondApartStartOneLaunch) {
  settleFor(2.1);
  showPanel("pinyin_2map");
  online = false;  // the launch ends quickly with a toast
  tap("lesson_zh/item/btn");
  // Shorter than the pause the other tests leave before a lesson tap, so the second tap must be
  // dropped.
  settleFor(1.0);
  tap("lesson_zh/item/btn");
  // The first tap's check has been answered, and nothing the second might have sent is on its way.
  ASSERT_TRUE(settleUntil([&] { return server.count("/res/24zhVer.conf") >= 1; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.count("/res/24zhVer.conf"), 1u);
  EXPECT_EQ(log_->count("scense name == zh"), 1u);
}

TEST_F(MapTest, UnknownKeyKeepsTheMapReady) {
  settleFor(2.1);
  showPanel("pinyin_2map");
  // A button whose grandparent carries no catalogue key.
  auto* btn = find("lesson_zh/item/btn");
  // The key is the part of the grandparent's name after "lesson_", so the new name makes the tap
  // look for "nosuch".
  find("lesson_zh")->setName("lesson_nosuch");
  tap("lesson_nosuch/item/btn");
  EXPECT_TRUE(log_->contains("no lesson for key nosuch"));
  // startScense says whether the map takes lesson taps. If a failed lookup left it false, the tap
  // on the restored button below would do nothing.
  EXPECT_TRUE(globalData::instance->startScense);
  find("lesson_nosuch")->setName("lesson_zh");
  (void)btn;
  settleFor(2.1);
  tap("lesson_zh/item/btn");
  EXPECT_TRUE(settleUntil([&] { return server.count("/res/24zhVer.conf") >= 1; }));
  EXPECT_TRUE(log_->contains("scense name == zh"));
}

TEST_F(MapTest, OfflineOpensAStoredPackageOrShowsTheToast) {
  online = false;
  settleFor(2.1);
  showPanel("pinyin_2map");
  // A version file alone must not pass for a stored lesson, because there is nothing to open
  // without the package.
  engine::files::writeAtomic(versionFile(world(), "24zh"), std::string_view("version=1"));
  tap("lesson_zh/item/btn");  // only the version file: not enough
  ASSERT_TRUE(settleUntil([&] { return lastToast() == "加载失败！请检查网络设置"; })) << lastToast();
  EXPECT_FALSE(loadingMain::instance->isLoading);

  // Now both files are there, and the lesson opens from disk although the server still answers
  // 503.
  engine::files::writeAtomic(packageFile(world(), "24zh"), packageBytes);
  settleFor(2.1);
  tap("lesson_zh/item/btn");
  EXPECT_TRUE(settleUntil([&] { return find("loading/Panel/backGround/load_play")->activeSelf(); }));
  EXPECT_TRUE(log_->contains("load name24zh"));
}

TEST_F(MapTest, FailedDownloadKeepsThePanelAndTheNextTapChecksAgain) {
  settleFor(2.1);
  showPanel("pinyin_2map");
  packageBytes.clear();
  // The version check still succeeds and only the package request fails, so the failure happens
  // inside the download, after the panel has appeared.
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/res/24zhVer.conf") return {200, "version=1", "text/plain"};
    return {500, "", "text/plain"};
  });
  // Toasts of the download (the update check at start-up has its own).
  auto failures = [&] {
    size_t n = 0;
    for (auto& c : host_->calls()) n += c.method == "showAndroidToast" && c.args.at(0) == "更新失败！请检查网络设置";
    return n;
  };
  tap("lesson_zh/item/btn");
  ASSERT_TRUE(settleUntil([&] { return failures() == 1; }));
  ASSERT_NE(find("lesson_zh/item/btn/24zh"), nullptr);
  EXPECT_FALSE(engine::files::exists(packageFile(world(), "24zh")));
  settleFor(2.1);
  // The panel of the failed download is still open, yet this tap starts a new attempt: a second
  // toast and a second package request.
  tap("lesson_zh/item/btn");
  EXPECT_TRUE(settleUntil([&] { return failures() == 2; }));
  EXPECT_EQ(server.count("/res/24zh.tesmo"), 2u);
  // Closing the panel lets the map take taps again.
  tap("lesson_zh/item/btn/24zh/Panel/close");
  step(2);
  EXPECT_EQ(find("lesson_zh/item/btn/24zh"), nullptr);
  EXPECT_TRUE(globalData::instance->startScense);
}

TEST_F(MapTest, CancelOrLeavingTheMapEndsTheDownloadAndRemovesItsFile) {
  // The package reply is held back until the test lets it go, so the download is in progress.
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  // Lets the waiting package reply go. The flag is changed under the lock because the request
  // handler waits on it in another thread.
  auto letGo = [&] {
    std::lock_guard<std::mutex> lock(m);
    release = true;
    cv.notify_all();
  };
  // A failed ASSERT returns from the test early; the destructor then still frees the waiting
  // handler. It is declared after the mutex, the condition variable and the flag, so it runs while
  // they still exist.
  struct Guard {
    std::function<void()> f;
    ~Guard() { f(); }
  } guard{letGo};
  server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/res/24zhVer.conf") return {200, "version=1", "text/plain"};
    if (r.path == "/res/24zh.tesmo") {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return release; });
      return {200, packageBytes, "application/octet-stream"};
    }
    return {404, "", "text/plain"};
  });
  // The download collects its data in a file beside the package, with .part added to the name.
  // This file must be gone after a cancel.
  const std::string part = packageFile(world(), "24zh") + ".part";
  struct Case {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"cancel", [&] { tap("lesson_zh/item/btn/24zh/Panel/close"); }},
      {"leaving the map", [&] { tap("Canvas/backBtn"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    world().loadScene("pinyin_map");
    step(2);
    settleFor(2.1);
    showPanel("pinyin_2map");
    tap("lesson_zh/item/btn");
    // Waits until the partial file exists and one request is running, so that the case really
    // leaves in the middle of a download.
    ASSERT_TRUE(settleUntil([&] { return engine::files::exists(part) && engine::http(world()).active() == 1; }));
    c.leave();
    step(3);
    EXPECT_EQ(engine::http(world()).active(), 0u);
    EXPECT_FALSE(engine::files::exists(part));
    // The reply arrives only now, after the download was ended. The checks below make sure that it
    // brings neither the partial file nor the package back.
    letGo();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(engine::files::exists(part));
    EXPECT_FALSE(engine::files::exists(packageFile(world(), "24zh")));
    EXPECT_TRUE(globalData::instance->startScense);
    // Closes the gate again for the next case, whose package reply must be held back too.
    std::lock_guard<std::mutex> lock(m);
    release = false;
  }
}

TEST_F(MapTest, BrokenPackageIsRemovedWithItsVersionFileAndFetchedAgain) {
  // The host's version file carries no digest, so a damaged package is stored as it comes.
  const std::string good = packageBytes;
  // One package is cut to half its size; the other has the right size but wrong content, so a
  // comparison of lengths alone would not notice it.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"not a package", std::string(good.size(), 'x')},
  };
  auto failures = [&] {
    size_t n = 0;
    for (auto& c : host_->calls()) n += c.method == "showAndroidToast" && c.args.at(0) == "更新失败！请检查网络设置";
    return n;
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    packageBytes = c.bytes;
    removePackage(world(), "24zh");  // not stored yet
    // Toasts and requests add up over the cases, so each case compares with its own starting
    // values.
    size_t toasts = failures(), requests = server.count("/res/24zh.tesmo");
    showPanel("pinyin_2map");
    settleFor(2.1);
    // Without this the wait below could be met by a line from the case before.
    log_->clear();
    tap("lesson_zh/item/btn");
    ASSERT_TRUE(settleUntil([&] { return log_->contains("load name24zh"); }));
    // The loading screen cannot open it: both files go, the child is told, the map comes back.
    ASSERT_TRUE(settleUntil([&] { return scene() == "pinyin_map" && !loadingMain::instance->isLoading; }));
    EXPECT_EQ(failures(), toasts + 1);
    EXPECT_FALSE(engine::files::exists(packageFile(world(), "24zh")));
    EXPECT_FALSE(engine::files::exists(versionFile(world(), "24zh")));
    // The next tap downloads it again, and a good copy opens.
    packageBytes = good;
    showPanel("pinyin_2map");
    settleFor(2.1);
    tap("lesson_zh/item/btn");
    ASSERT_TRUE(settleUntil([&] { return find("loading/Panel/backGround/load_play")->activeSelf(); }));
    // One request brought the damaged package and one the good copy, hence two more than at the
    // start.
    EXPECT_EQ(server.count("/res/24zh.tesmo"), requests + 2);
    tap("loading/Panel/backGround/load_play");
    ASSERT_TRUE(settleUntil([&] { return scene() == "24zh"; }));
    // Goes back to the map so that the next case starts from the same place. The wait also covers
    // isLoading, so the next tap does not come during a load.
    loadingMain::instance->loadScenseSyncByName("pinyin_map", "", true, "");
    ASSERT_TRUE(settleUntil([&] { return scene() == "pinyin_map" && !loadingMain::instance->isLoading; }));
  }
}

namespace {
struct Box {
  float x0, y0, x1, y1;
};
// Corners 0 and 2 lie diagonally opposite each other and are taken as the low and the high end of
// the box.
Box boxOf(engine::SceneObject& o) {
  engine::Vec3 c[4];
  o.transform().worldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}
// The comparisons are strict, so boxes that only touch do not overlap: one ending at x = 10 and
// one starting at x = 10 are clear of each other. within() in turn accepts shared edges.
bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
bool within(const Box& a, const Box& outer) {
  return a.x0 >= outer.x0 && a.x1 <= outer.x1 && a.y0 >= outer.y0 && a.y1 <= outer.y1;
}
}  // namespace

TEST_F(MapTest, DownloadPanelStaysClearOfTheTopBarAndTheOtherLessons) {
  auto tpl = world().resources().load<engine::Template>("framwork/perfab/pinyin_down");
  ASSERT_NE(tpl, nullptr);
  const Box screen = boxOf(*find("maps"));
  std::vector<engine::SceneObject*> bar;
  for (auto& o : find("Canvas")->children())
    if (o->getComponent<engine::Button>()) bar.push_back(o.get());
  // An empty list would let the overlap checks pass without testing anything; the count of buttons
  // below is checked for the same reason.
  ASSERT_FALSE(bar.empty());
  for (const char* map : {"pinyin_1map", "pinyin_2map"}) {
    showPanel(map);
    std::vector<engine::SceneObject*> buttons;
    for (auto& lesson : find(std::string("maps/") + map)->children())
      if (auto* b = lesson->find("item/btn")) buttons.push_back(b);
    ASSERT_GT(buttons.size(), 20u);
    for (auto* b : buttons) {
      SCOPED_TRACE(b->parent()->parent()->name());
      // The panel is placed under the button, as a real download does it, so its position depends
      // on the lesson. It may cover its own button but no other.
      engine::SceneObject* down = world().instantiate(*tpl, b);
      Box panel = boxOf(*down->find("Panel"));
      EXPECT_TRUE(within(panel, screen));
      for (auto* o : bar) EXPECT_FALSE(overlap(panel, boxOf(*o))) << o->name();
      for (auto* other : buttons) {
        if (other == b) continue;
        EXPECT_FALSE(overlap(panel, boxOf(*other))) << other->parent()->parent()->name();
      }
      // Removed before the next button gets its turn, so panels do not pile up on the map.
      world().destroy(down);
      step(1);
    }
  }
}

TEST_F(MapTest, ChosenPanelIsShownAtTheNextMapStart) {
  EXPECT_TRUE(find("maps/pinyin_1map")->activeSelf());
  tap("maps/pinyin_1map/next");
  EXPECT_TRUE(find("maps/pinyin_2map")->activeSelf());
  EXPECT_FALSE(find("maps/pinyin_1map")->activeSelf());
  EXPECT_EQ(GLOBAL_CONST::mapName, "pinyin_2map");
  // The map is left and loaded anew, so only the name kept in GLOBAL_CONST::mapName can bring the
  // second panel back.
  world().loadScene("Welcome");
  step(2);
  world().loadScene("pinyin_map");
  step(2);
  EXPECT_TRUE(find("maps/pinyin_2map")->activeSelf());
  EXPECT_FALSE(find("maps/pinyin_1map")->activeSelf());
}

TEST_F(MapTest, DecorationsAnswerTaps) {
  auto* deco = find("decorations")->getComponent<buttonEvent>();
  ASSERT_NE(deco, nullptr);
  // "e": the tapped look stays until eWaitTime after the first tap.
  tap("maps/pinyin_1map/eDeco");
  settleFor(1.0);
  tap("maps/pinyin_1map/eDeco");
  EXPECT_TRUE(find("maps/pinyin_1map/eDeco/tapped")->activeSelf());
  // 1.6 s after the first tap but only 0.6 s after the second. At 1.0 s the tapped look was still
  // there, so being back at rest now shows that the second tap did not start the wait again.
  settleFor(0.6);
  EXPECT_TRUE(find("maps/pinyin_1map/eDeco/rest")->activeSelf());
  EXPECT_FALSE(find("maps/pinyin_1map/eDeco/tapped")->activeSelf());
  // A second decoration cuts the sound of the first.
  tap("maps/pinyin_1map/huluobo");
  EXPECT_EQ(deco->player()->clip->name, "pinyin_map1_huluoboa");
  tap("maps/pinyin_1map/tree");
  // Both decorations use the same player, so the new clip takes the place of the old one.
  EXPECT_EQ(deco->player()->clip->name, "pinyin_map_zhihuishu_kekeke");
  EXPECT_TRUE(deco->player()->isPlaying());
  // The rabbit's pointer is a picture, and tapping the rabbit hides it and makes it jump.
  EXPECT_NE(find("maps/pinyin_1map/xtzPointer")->getComponent<engine::Image>()->sprite, nullptr);
  tap("maps/pinyin_1map/xiaotuzi");
  EXPECT_FALSE(find("maps/pinyin_1map/xtzPointer")->activeSelf());
  // The animator needs a frame to enter the jump state.
  step(1);
  EXPECT_TRUE(find("maps/pinyin_1map/xiaotuzi")->getComponent<engine::Animator>()->isInState("tiao"));
}

}  // namespace pinyin::test
