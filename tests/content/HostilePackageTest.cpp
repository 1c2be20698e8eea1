// Packages that download with a good version file but hold a scene or asset of the wrong shape:
// tapped from the map, each fails its load, is removed with its version file, the child is told,
// the map comes back and the next tap fetches it again.
#include "engine/platform/Files.h"
#include "engine/platform/ZipArchive.h"
#include "engine/ui/EventSystem.h"
#include "frame/loadingMain.h"
#include "frame/localPackages.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

namespace {
std::string zipOf(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  engine::ZipWriter zip(file);
  for (auto& [name, text] : entries)
    EXPECT_TRUE(zip.add(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
  EXPECT_TRUE(zip.close());
  std::string bytes = engine::files::readText(file);
  engine::files::remove(file);
  return bytes;
}
}  // namespace

class HostilePackageTest : public AppFixture {
 protected:
  void configure(AppOptions& o) override {
    o.resources = server.base() + "/res/";
    o.server = server.base();
  }
  void SetUp() override {
    AppFixture::SetUp();
    server.onRequest([this](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path == "/res/24zhVer.conf") return {200, "version=" + std::to_string(hostVersion), "text/plain"};
      if (r.path == "/res/24zh.tesmo") return {200, packageBytes, "application/octet-stream"};
      return {404, "", "text/plain"};
    });
    boot();
    step(2);
    world().loadScene("pinyin_map");
    step(2);
    ASSERT_EQ(scene(), "pinyin_map");
    PlayNum::instance->isalreadyPlayscName = false;  // any lesson may open
  }
  void tap(const std::string& path) {
    auto* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    world().events().pressObject(world(), *o, {});
    world().events().releaseObject(world(), o, {});
  }
  void tapLesson() {
    world().sendMessage(*find("maps"), "openMeune", std::string("pinyin_2map"));
    settleFor(2.1);  // the map's tap pacing
    tap("lesson_zh/item/btn");
  }
  size_t toasts() {
    size_t n = 0;
    for (auto& c : host_->calls()) n += c.method == "showAndroidToast" && c.args.at(0) == "更新失败！请检查网络设置";
    return n;
  }

  TestServer server;
  std::string packageBytes;
  int hostVersion = 1;  // raised for each new package, so the stored one is replaced
};

TEST_F(HostilePackageTest, ABadSceneIsALoadFailureAndThePackageIsFetchedAgain) {
  const std::string good = R"({"name": "24zh", "objects": [{"name": "lessonRoot"}]})";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string member;  // named in the log line
  } cases[] = {
      {"scene is a list", {{"24zh.scene.json", "[]"}}, "24zh.scene.json: not an object"},
      {"scene name is a number", {{"24zh.scene.json", R"({"name": 24})"}}, "24zh.scene.json: name: not a text"},
      {"template is a number",
       {{"24zh.scene.json", R"({"name": "24zh", "objects": [{"template": 1}]})"}},
       "objects[0].template: not a text"},
      {"component is a number",
       {{"24zh.scene.json", R"({"name": "24zh", "objects": [{"components": [1]}]})"}},
       "objects[0].components[0]: not an object"},
      {"clip length is text",
       {{"24zh.scene.json",
         R"({"name": "24zh", "objects": [{"components": [{"type": "AudioSource", "clip": "a/beep"}]}]})"},
        {"a/beep.clip.json", R"({"length": "1.5"})"}},
       "a/beep.clip.json: length: not a number"},
  };
  const std::string pkg = packageFile(world(), "24zh"), ver = versionFile(world(), "24zh");
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    packageBytes = zipOf(dataDir_ / "crafted.zip", c.entries);
    ++hostVersion;
    size_t told = toasts();
    log_->clear();
    tapLesson();
    // The start button shows once the package is open; the scene is built when it is pressed.
    ASSERT_TRUE(settleUntil([&] {
      if (auto* start = find("loading/Panel/backGround/load_play"); start && start->activeInHierarchy())
        tap("loading/Panel/backGround/load_play");
      return toasts() > told && scene() == "pinyin_map" && !loadingMain::instance->isLoading;
    }));
    EXPECT_EQ(toasts(), told + 1);
    EXPECT_EQ(log_->count(c.member), 1u) << "one line names the file and the member";
    EXPECT_FALSE(engine::files::exists(pkg));
    EXPECT_FALSE(engine::files::exists(ver));

    // The app goes on: the next tap fetches the package again, and a good one opens.
    packageBytes = zipOf(dataDir_ / "crafted.zip", {{"24zh.scene.json", good}});
    tapLesson();
    ASSERT_TRUE(settleUntil([&] {
      if (auto* start = find("loading/Panel/backGround/load_play"); start && start->activeInHierarchy())
        tap("loading/Panel/backGround/load_play");
      return scene() == "24zh";
    }));
    EXPECT_NE(find("lessonRoot"), nullptr);
    loadingMain::instance->loadScenseSyncByName("pinyin_map", "", true, "");
    ASSERT_TRUE(settleUntil([&] { return scene() == "pinyin_map" && !loadingMain::instance->isLoading; }));
    PlayNum::instance->isalreadyPlayscName = false;
  }
}

}  // namespace pinyin::test
