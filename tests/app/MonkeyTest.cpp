// The script's monkey on a small scene beside the app's real back key and exit question
// (GLOBAL_DATA): it presses only what is visible and on top, never takes the way out, replays
// with its seed, and fails a run on an error line, a slow frame or growing memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/PinyinApp.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "host/scripted/ScriptRunner.h"
#include "host/scripted/ScriptedHost.h"

namespace {

struct Seen {
  int go = 0, hidden = 0, stoneDowns = 0, knobDrags = 0;
} g_seen;

class Stone : public engine::Component, public engine::ColliderMouseHandler {
 public:
  void onMouseDown() override { ++g_seen.stoneDowns; }
};

class Knob : public engine::Component {
 public:
  bool handlesPointer() const override { return true; }
  void onDrag(const engine::PointerEvent&) override { ++g_seen.knobDrags; }
};

// Goes wrong on purpose from its second second on: an error line, slow frames or memory kept.
class Trouble : public engine::Component {
 public:
  enum class Kind { none, error, slow, memory } kind = Kind::none;
  void update() override {
    if (++frames < 60) return;
    if (kind == Kind::error && frames == 60) engine::Log::error("the trouble maker broke");
    if (kind == Kind::slow && frames == 90) std::this_thread::sleep_for(std::chrono::milliseconds(80));
    if (kind == Kind::memory && kept.size() < 40) {
      kept.emplace_back(std::make_unique<char[]>(4 << 20));
      std::memset(kept.back().get(), 1, 4 << 20);  // resident, not just reserved
    }
  }
  int frames = 0;
  std::vector<std::unique_ptr<char[]>> kept;
};

class MonkeyTest : public ::testing::Test {
 protected:
  MonkeyTest() { engine::Log::setQuiet(true); }
  ~MonkeyTest() override {
    world_.reset();
    std::filesystem::remove_all(data_);
    engine::Log::setQuiet(false);
  }

  // A fresh world: the exit question, a button, a button under an opaque cover that takes
  // presses, a button bound to the exit question's "yes", a collider and a drag handle.
  void makeWorld() {
    g_seen = {};
    world_.reset();
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    world_ = std::make_unique<engine::World>(engine::World::Options{PINYIN_ASSETS_DIR, data_});
    pinyin::registerAllTypes(world_->registry());
    auto h = std::make_unique<host::ScriptedHost>();
    host_ = h.get();
    world_->setHost(std::move(h));
    engine::World& w = *world_;
    auto exitTemplate = w.resources().load<engine::Template>("framwork/perfab/GLOBAL_DATA");
    ASSERT_TRUE(exitTemplate);
    w.instantiate(*exitTemplate)->setName("GLOBAL_DATA");
    w.createObject("Main Camera")->addComponent<engine::Camera>()->transform().setLocalPosition({0, 0, -10});
    engine::SceneObject* stone = w.createObject("Stone");
    stone->transform().setLocalPosition({-6, 2, 0});  // (360, 740) on the screen
    stone->addComponent<engine::BoxCollider2D>();
    stone->addComponent<Stone>();
    trouble_ = w.createObject("Trouble")->addComponent<Trouble>();
    engine::SceneObject* canvas = w.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    auto panel = [&](const char* name, engine::Rect r) {
      engine::SceneObject* o = w.createObject(name, canvas);
      o->addComponent<engine::Image>();
      engine::Transform& t = o->transform();
      t.setAnchorMin({0, 0});
      t.setAnchorMax({0, 0});
      t.setPivot({0, 0});
      t.setAnchoredPosition({r.x, r.y});
      t.setSizeDelta({r.width, r.height});
      return o;
    };
    panel("Go", {100, 100, 300, 200})->addComponent<engine::Button>()->onClick.addListener([] { ++g_seen.go; });
    panel("Hidden", {600, 100, 300, 200})->addComponent<engine::Button>()->onClick.addListener([] { ++g_seen.hidden; });
    panel("Cover", {550, 50, 400, 300});
    panel("Knob", {100, 700, 150, 150})->addComponent<Knob>();
    auto* leave = panel("Leave", {1200, 500, 600, 400})->addComponent<engine::Button>();
    leave->onClick.calls.push_back(
        {engine::Ref<engine::SceneObject>(w.findPath("GLOBAL_DATA/outApp")), "", "goOut", {}});
  }

  // Runs the script one command before each frame; its status, or -1 when it does not end.
  int run(const std::string& script, std::string* err = nullptr) {
    host::ScriptRunner runner(script, host_);
    testing::internal::CaptureStderr();
    int status = -1;
    for (int frame = 0; frame < 20000 && status < 0; ++frame) {
      std::optional<int> s = runner.beforeFrame(*world_);
      if (s) status = *s;
      if (!s) world_->step(1.0f / 60.0f);
    }
    std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return status;
  }
  std::vector<std::string> actions(const engine::LogCapture& log) const {
    std::vector<std::string> found;
    for (const std::string& l : log.lines())
      if (l.rfind("monkey: ", 0) == 0 && l.rfind("monkey: played ", 0) != 0) found.push_back(l);  // not its timings
    return found;
  }

  std::filesystem::path data_ =
      std::filesystem::temp_directory_path() / ("pinyin-monkey-" + std::to_string(::getpid()));
  std::unique_ptr<engine::World> world_;
  host::ScriptedHost* host_ = nullptr;
  Trouble* trouble_ = nullptr;
};

// A minute of play: the controls on top are pressed and dragged, the covered one never; the back
// key is pressed again and again and the exit question comes up and is answered, yet the app
// never quits, though a button bound to leaving fills a quarter of the screen.
TEST_F(MonkeyTest, PlaysWhatIsOnTopAndNeverLeaves) {
  makeWorld();
  engine::LogCapture log;
  std::string err;
  ASSERT_EQ(run("monkey 60 5\n", &err), 0) << err;
  EXPECT_FALSE(world_->app().quitRequested());
  EXPECT_GT(g_seen.go, 0);
  EXPECT_GT(g_seen.stoneDowns, 0);
  EXPECT_GT(g_seen.knobDrags, 0);
  EXPECT_EQ(g_seen.hidden, 0);
  EXPECT_FALSE(log.contains("Canvas/Hidden")) << "never chosen";
  EXPECT_FALSE(log.contains("Canvas/Leave")) << "never chosen";
  EXPECT_GE(log.count("返回键：次数"), 2u);
  EXPECT_GE(log.count("退出询问：暂停"), 1u);
  EXPECT_GE(log.count("退出询问：继续"), 1u);
  EXPECT_TRUE(log.contains("monkey: played 36")) << "a minute of frames and the last stroke's end";
}

TEST_F(MonkeyTest, TheSeedReplaysTheRun) {
  std::vector<std::string> runs[3];
  int seeds[3] = {11, 11, 12};
  for (int i = 0; i < 3; ++i) {
    makeWorld();
    engine::LogCapture log;
    ASSERT_EQ(run("monkey 15 " + std::to_string(seeds[i]) + "\n"), 0);
    runs[i] = actions(log);
  }
  EXPECT_GT(runs[0].size(), 10u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
}

// Each fault fails the run with what happened and the monkey's last actions; the script goes on
// after a monkey that played its time out.
TEST_F(MonkeyTest, FailsOnAnErrorLineASlowFrameAndGrowingMemory) {
  struct Case {
    Trouble::Kind kind;
    const char* script;
    const char* message;
  } cases[] = {
      {Trouble::Kind::error, "monkey 5 1\n", "error log line: the trouble maker broke"},
      {Trouble::Kind::slow, "monkey 5 1 50\n", "a frame took "},
      {Trouble::Kind::memory, "monkey 5 1 1000 4000 60\n", "resident memory grew by "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    makeWorld();
    trouble_->kind = c.kind;
    std::string err;
    EXPECT_EQ(run(c.script, &err), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("the monkey's last actions:"), std::string::npos) << err;
  }
  makeWorld();
  std::string err;
  EXPECT_EQ(run("monkey 2 1\nexpect active Canvas/Go\nexpect active Nowhere\n", &err), 1);
  EXPECT_NE(err.find("no object at Nowhere"), std::string::npos) << err;
  for (const char* bad :
       {"monkey\n", "monkey 5\n", "monkey -1 2\n", "monkey 1e9 2\n", "monkey 5 x\n", "monkey 5 1 0\n"})
    EXPECT_EQ(run(bad), 1) << bad;
}

}  // namespace
