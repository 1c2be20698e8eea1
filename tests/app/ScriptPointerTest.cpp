// The script's pointer commands (tap, press, move, release, drag), host commands (permission,
// level) and waits (until) against a small scene: colliders through the camera, UI through the
// event system.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "host/scripted/ScriptRunner.h"
#include "host/scripted/ScriptedHost.h"

namespace {

// One record shared by the handlers below, in the order they run. Tests either count lines with
// seen() or compare the whole list, so they clear it between scripts whose strokes must not add
// up.
std::vector<std::string> g_seen;

// Both Stone and Target carry this component. The object's name goes in front of each line, so
// "Stone.up" and "Target.up" can be told apart.
class Stone : public engine::Component, public engine::ColliderMouseHandler {
 public:
  void onMouseDown() override { g_seen.push_back(object().name() + ".down"); }
  void onMouseDrag() override { g_seen.push_back(object().name() + ".drag"); }
  void onMouseUp() override { g_seen.push_back(object().name() + ".up"); }
  void onMouseUpAsButton() override { g_seen.push_back(object().name() + ".upAsButton"); }
  void onMouseEnter() override { g_seen.push_back(object().name() + ".enter"); }
};

// A drag handle for the UI side. It records the start, each step and the end of a drag, and also
// clicks, so a test can show that a drag did not count as a click.
class Knob : public engine::Component {
 public:
  bool handlesPointer() const override { return true; }
  void onBeginDrag(const engine::PointerEvent&) override { g_seen.push_back("Knob.beginDrag"); }
  void onDrag(const engine::PointerEvent&) override { g_seen.push_back("Knob.drag"); }
  void onEndDrag(const engine::PointerEvent&) override { g_seen.push_back("Knob.endDrag"); }
  void onPointerClick(const engine::PointerEvent&) override { g_seen.push_back("Knob.click"); }
};

// Logs "tick N" every sixth frame.
class Ticker : public engine::Component {
 public:
  void update() override {
    // Frame 6 logs "tick 1" and frame 18 logs "tick 3", so a tick number times six gives the frame
    // an until should stop on.
    if (++frames % 6 == 0) engine::Log::info("tick " + std::to_string(frames / 6));
    // On frame 40 exactly, shows the object a test has put in later. It stays null in tests that
    // only need the ticks.
    if (frames == 40 && later) later->setActive(true);
  }
  int frames = 0;
  engine::SceneObject* later = nullptr;
};

// Stands in for the microphone panel and the host bridge object.
class HostProbe : public engine::Component {
 public:
  // Only asks. The answer comes back as a separate call by name: TostarRecoder after a grant,
  // AndroidControlTip after a denial.
  void ask() { world().host().call("initPermission", {"0"}); }
  void TostarRecoder() { g_seen.push_back("TostarRecoder"); }
  void AndroidControlTip() { g_seen.push_back("AndroidControlTip"); }
  void voiceCallback(std::string level) { g_seen.push_back("voiceCallback " + level); }
};

class ScriptPointer : public ::testing::Test {
 protected:
  ScriptPointer() {
    // The record is global and outlives each fixture, so lines of an earlier test would otherwise
    // be counted here.
    g_seen.clear();
    engine::Log::setQuiet(true);
    std::filesystem::create_directories(data_);
    world_ = std::make_unique<engine::World>(engine::World::Options{PINYIN_ASSETS_DIR, data_});
    engine::registerEngineTypes(world_->registry());
    // Scripts and the host name these methods as strings, as in "call Micro ask", so each one has
    // to be registered under the exact name used.
    world_->registry()
        .add<HostProbe>("test.HostProbe")
        .method("ask", &HostProbe::ask)
        .method("TostarRecoder", &HostProbe::TostarRecoder)
        .method("AndroidControlTip", &HostProbe::AndroidControlTip)
        .method("voiceCallback", &HostProbe::voiceCallback);
    auto h = std::make_unique<host::ScriptedHost>();
    // Keeps a plain pointer before ownership moves to the world. It is good only as long as world_
    // lives; run() hands it to the script runner.
    host_ = h.get();
    world_->setHost(std::move(h));

    engine::World& w = *world_;
    // With this camera the world origin falls on the screen's centre, (960, 540), at 100 pixels a
    // unit. Target at x 3 is therefore at (1260, 540). The off-screen tests rely on this scale.
    w.createObject("Main Camera")->addComponent<engine::Camera>()->transform().setLocalPosition({0, 0, -10});
    for (auto [name, x] : {std::pair{"Stone", 0.0f}, {"Target", 3.0f}}) {
      engine::SceneObject* o = w.createObject(name);
      o->transform().setLocalPosition({x, 0, 0});
      o->addComponent<engine::BoxCollider2D>();
      o->addComponent<Stone>();
    }
    engine::SceneObject* canvas = w.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    // Anchors and pivot all sit at the lower left corner, so the rectangle is given straight in
    // screen pixels. Go at {100, 100, 200, 100} spans (100, 100) to (300, 200) and has its centre
    // at (200, 150), the point named in the messages expected below.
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
    panel("Go", {100, 100, 200, 100})->addComponent<engine::Button>()->onClick.addListener([] {
      g_seen.push_back("Go.click");
    });
    panel("Knob", {100, 800, 100, 100})->addComponent<Knob>();
    // Has an image but no handler: it is just a place for Knob's drag to end, well away from Knob
    // itself.
    panel("Shelf", {1500, 800, 300, 100});
    // The object names matter here: scripts call "Micro", and "mySdk" is the bridge object's name.
    // Both carry the same probe, so a recorded line does not say which of the two was called.
    w.createObject("Micro")->addComponent<HostProbe>();
    w.createObject("mySdk")->addComponent<HostProbe>();
  }
  ~ScriptPointer() override {
    // The world goes first because it was given data_ as its directory; only then is the directory
    // removed.
    world_.reset();
    std::filesystem::remove_all(data_);
    engine::Log::setQuiet(false);
  }
  // Each call starts a new runner on the same world, so positions, frame counts and hidden objects
  // carry over from one script to the next. Returns the script's status, or -1 if it has not ended
  // within 2000 frames, about 33 seconds of game time.
  int run(const std::string& script) {
    host::ScriptRunner runner(script, host_);
    for (int frame = 0; frame < 2000; ++frame) {
      // The script acts before the frame is stepped, and once it gives a status no further frame
      // runs. Frame counts checked after run() are therefore exact.
      if (auto status = runner.beforeFrame(*world_)) return *status;
      world_->step(1.0f / 60.0f);
    }
    return -1;
  }
  // Matches whole lines, so "Stone.up" does not count "Stone.upAsButton".
  size_t seen(const std::string& line) const {
    return static_cast<size_t>(std::count(g_seen.begin(), g_seen.end(), line));
  }

  // The process id keeps test processes running side by side out of each other's directory.
  std::filesystem::path data_ =
      std::filesystem::temp_directory_path() / ("pinyin-script-" + std::to_string(::getpid()));
  std::unique_ptr<engine::World> world_;
  host::ScriptedHost* host_ = nullptr;
};

TEST_F(ScriptPointer, StrokesOverCollidersAndUi) {
  // The stroke begins on Stone and ends on Target. The collider that was pressed keeps receiving
  // the drag and the release, while Target only sees the pointer enter.
  ASSERT_EQ(run("press Stone\nmove Target\nrelease\n"), 0);
  EXPECT_EQ(seen("Stone.down"), 1u);
  EXPECT_EQ(seen("Stone.drag"), 10u) << "a drag every frame of the move";
  EXPECT_EQ(seen("Target.enter"), 1u);
  EXPECT_EQ(seen("Stone.up"), 1u);
  EXPECT_EQ(seen("Stone.upAsButton"), 0u) << "released over another collider";
  EXPECT_EQ(seen("Target.down") + seen("Target.up"), 0u);

  g_seen.clear();
  // drag is press, move and release in one command, hence the same ten drag steps. Target is let
  // go over Stone and gets no upAsButton; the second stroke stays on Stone and does.
  ASSERT_EQ(run("drag Target Stone\npress Stone\nrelease\n"), 0);
  EXPECT_EQ(seen("Target.down"), 1u);
  EXPECT_EQ(seen("Target.drag"), 10u);
  EXPECT_EQ(seen("Target.upAsButton"), 0u);
  EXPECT_EQ(seen("Stone.upAsButton"), 1u) << "pressed and released over it";

  g_seen.clear();
  // The same strokes on the UI: a press and release on one button make a click, while a drag gives
  // one begin, ten steps and one end.
  ASSERT_EQ(run("press Go\nrelease\ndrag Knob Shelf\n"), 0);
  EXPECT_EQ(seen("Go.click"), 1u);
  EXPECT_EQ(seen("Knob.beginDrag"), 1u);
  EXPECT_EQ(seen("Knob.drag"), 10u);
  EXPECT_EQ(seen("Knob.endDrag"), 1u);
  EXPECT_EQ(seen("Knob.click"), 0u);
  EXPECT_EQ(seen("Stone.down") + seen("Target.down"), 0u) << "UI presses do not reach colliders";
}

// A finger presses what is on top: a panel over a button takes the tap, a press and release and a
// drag; only tapdirect reaches the covered button. The button's own label does not block it.
TEST_F(ScriptPointer, WhatIsOnTopTakesThePointer) {
  engine::World& w = *world_;
  engine::SceneObject* go = w.findPath("Canvas/Go");
  // The label is a child of the button and has an image of its own, so it lies over the very point
  // a tap on Go aims at.
  engine::SceneObject* label = w.createObject("Label", go);
  label->addComponent<engine::Image>();
  label->transform().setSizeDelta({50, 20});
  ASSERT_EQ(run("tap Canvas/Go\n"), 0);
  EXPECT_EQ(seen("Go.click"), 1u) << "a tap on the button's label is the button's";

  // Created after Go and Knob under the same canvas, so it is drawn over them. The stretched
  // anchors below make it cover the whole canvas.
  engine::SceneObject* cover = w.createObject("Cover", w.findPath("Canvas"));
  cover->addComponent<engine::Image>();
  cover->transform().setAnchorMin({0, 0});
  cover->transform().setAnchorMax({1, 1});
  // The cover has its own click handler, so a press it takes is recorded and not merely missing
  // from Go's count.
  cover->addComponent<engine::Button>()->onClick.addListener([] { g_seen.push_back("Cover.click"); });
  engine::LogCapture log;
  g_seen.clear();
  ASSERT_EQ(run("tap Canvas/Go\npress Canvas/Go\nrelease\ndrag Canvas/Knob Canvas/Shelf\n"), 0);
  EXPECT_EQ(seen("Go.click") + seen("Knob.beginDrag") + seen("Knob.drag"), 0u);
  // One click comes from the tap and one from the press and release; the drag across the cover
  // adds none.
  EXPECT_EQ(seen("Cover.click"), 2u);
  EXPECT_TRUE(log.contains("script: Canvas/Go is covered at its point by Canvas/Cover"));

  g_seen.clear();
  ASSERT_EQ(run("tapdirect Canvas/Go\n"), 0);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"Go.click"}));

  // With the cover hidden, the ordinary tap reaches the button again, so it was the cover alone
  // that kept it away.
  cover->setActive(false);
  g_seen.clear();
  ASSERT_EQ(run("tap Canvas/Go\n"), 0);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"Go.click"}));
}

// until runs frames until a log line or scene shows, or fails after its seconds; with nothing in
// transfer they are frames of game time, run as fast as they can (ScriptPacingTest: with one).
TEST_F(ScriptPointer, UntilWaitsForTheCondition) {
  auto* ticker = world_->createObject("Ticker")->addComponent<Ticker>();
  ASSERT_EQ(run("until log \"tick 3\"\nexpect log \"tick 4\"\n"), 1) << "tick 4 has not come yet";
  // Tick 3 falls on frame 3 * 6 = 18, and the until stops right there. The status of 1 above comes
  // from the expect, as tick 4 is due only on frame 24.
  EXPECT_EQ(ticker->frames, 18);
  // The ticker carries on from frame 18 and logs tick 5 on frame 30. The second until looks only
  // at lines after that one, and 0.05 s is about 3 frames, too few for anything new to match.
  ASSERT_EQ(run("until log \"tick 5\" 10\nuntil log \"tick 5\" 0.05\n"), 1) << "a line is found once";
  EXPECT_GT(ticker->frames, 30);
  // Has to be set while the ticker is still below frame 40, the only frame on which it shows the
  // object. The script above leaves it a few frames past 30.
  ticker->later = world_->findPath("Canvas/Shelf");
  ticker->later->setActive(false);
  ASSERT_EQ(run("until active Canvas/Shelf\nuntil scene Untitled\n"), 0);
  // The first until ends on the frame that shows the shelf. The scene condition already holds, so
  // it adds no frames.
  EXPECT_EQ(ticker->frames, 40);

  // Waits that run out and commands that are malformed both end with status 1. The limits of 0.05
  // s keep the ones that do wait to a few frames.
  for (const char* bad : {"until scene Nowhere 0.05\n", "until log never 0.05\n", "until log\n", "until log x -1\n",
                          "until active Nowhere 0.05\n", "until sound x\n"})
    EXPECT_EQ(run(bad), 1) << bad;
}

TEST_F(ScriptPointer, HostPermissionAndLevels) {
  ASSERT_EQ(run("call Micro ask\nframes 2\n"), 0);
  EXPECT_TRUE(g_seen.empty()) << "unanswered until a script says";
  ASSERT_EQ(run("host permission deny\ncall Micro ask\nframes 2\nhost permission grant\ncall Micro ask\nframes 2\n"
                "host level 72.5\nframes 1\n"),
            0);
  // Comparing the whole list checks the order as well: the denial is answered first, then the
  // grant, then the level, with its number passed on as text.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"AndroidControlTip", "TostarRecoder", "voiceCallback 72.5"}));

  for (const char* bad :
       {"host level loud\n", "host permission maybe\n", "press Nowhere\n", "drag Stone\n", "move Nowhere\n"})
    EXPECT_EQ(run(bad), 1) << bad;
}

// A finger cannot reach what lies off the screen: tap, press, move and drag refuse an object whose
// point is outside it, naming the object and the point, and nothing receives a stroke.
TEST_F(ScriptPointer, StrokesRefuseObjectsOffTheScreen) {
  engine::World& w = *world_;
  engine::SceneObject* far = w.createObject("Far");
  far->transform().setLocalPosition({12, 0, 0});  // 100 px a unit: x 2160 of 1920
  far->addComponent<engine::BoxCollider2D>();
  far->addComponent<Stone>();
  // Off keeps its default anchors, so its position counts from the canvas centre (960, 540). An
  // offset of -700 gives y 540 - 700 = -160, below the screen's lower edge at 0.
  engine::SceneObject* off = w.createObject("Off", w.findPath("Canvas"));
  off->addComponent<engine::Image>();
  off->transform().setAnchoredPosition({0, -700});  // centre (960, -160)
  off->addComponent<engine::Button>()->onClick.addListener([] { g_seen.push_back("Off.click"); });
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"tap Canvas/Off\n", "Canvas/Off is off the screen: its point (960, -160) lies outside (0, 0) to (1920, 1080)"},
      {"press Canvas/Off\nrelease\n", "Canvas/Off is off the screen: its point (960, -160)"},
      {"press Far\nrelease\n", "Far is off the screen: its point (2160, 540)"},
      {"move Far\n", "Far is off the screen: its point (2160, 540)"},
      {"drag Far Stone\n", "Far is off the screen: its point (2160, 540)"},
      {"drag Stone Canvas/Off\n", "Canvas/Off is off the screen: its point (960, -160)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    g_seen.clear();
    // Only one capture of stderr can be open at a time, so each lap collects its text before the
    // next one starts.
    testing::internal::CaptureStderr();
    int status = run(c.script);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(seen("Far.down") + seen("Off.click"), 0u);
  }
  // 540 - 440 = 100 brings the centre back onto the screen. The tap now works, which shows that
  // the position alone was the reason for the refusals.
  off->transform().setAnchoredPosition({0, -440});  // centre (960, 100): on the screen
  g_seen.clear();
  EXPECT_EQ(run("tap Canvas/Off\n"), 0);
  EXPECT_EQ(seen("Off.click"), 1u);
}

// expect visible: the object's rectangle lies on the screen, and what is drawn on top at its
// centre, and what takes a press there, is the object or one of its children.
TEST_F(ScriptPointer, ExpectVisibleChecksTheScreenAndWhatIsOnTop) {
  engine::World& w = *world_;
  engine::SceneObject* canvas = w.findPath("Canvas");
  engine::SceneObject* go = w.findPath("Canvas/Go");
  auto image = [&](const char* name, engine::SceneObject* parent) {
    engine::SceneObject* o = w.createObject(name, parent);
    o->addComponent<engine::Image>();
    return o;
  };
  image("Label", go)->transform().setSizeDelta({50, 20});
  // Runs a one-line script and turns its status into a yes or no. If err is given, it receives
  // what the script wrote to stderr, so a test can check the reason for the refusal as well.
  auto visible = [&](const std::string& path, std::string* err = nullptr) {
    testing::internal::CaptureStderr();
    int status = run("expect visible " + path + "\n");
    std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return status == 0;
  };
  std::string err;
  EXPECT_TRUE(visible("Canvas/Go")) << "its own label on top is its child";
  EXPECT_TRUE(visible("Canvas/Go/Label"));
  EXPECT_TRUE(visible("Canvas/Shelf"));

  // Half over the right edge: the point is on the screen, the rectangle is not.
  engine::SceneObject* edge = image("Edge", canvas);
  // The centre is at 960 + 910 = 1870 and the width is 200, so the rectangle runs from 1770 to
  // 1970, 50 pixels past the edge at 1920. The centre itself is on the screen, which is why the
  // tap below still succeeds.
  edge->transform().setAnchoredPosition({910, 0});  // x 1820 to 1920 + 100
  edge->transform().setSizeDelta({200, 100});
  EXPECT_FALSE(visible("Canvas/Edge", &err));
  EXPECT_NE(err.find("Canvas/Edge is not wholly on the screen: its rectangle (1770, 490) to (1970, 590) reaches "
                     "outside (0, 0) to (1920, 1080)"),
            std::string::npos)
      << err;
  EXPECT_EQ(run("tap Canvas/Edge\n"), 0) << "its point is on the screen: a finger can press it";

  // Drawn over by a later sibling.
  engine::SceneObject* cover = image("Cover", canvas);
  cover->transform().setAnchorMin({0, 0});
  cover->transform().setAnchorMax({0, 0});
  cover->transform().setPivot({0, 0});
  // Spans (150, 120) to (250, 180), so its centre is Go's centre (200, 150). It hides only the
  // middle of the button, and that is the point being checked.
  cover->transform().setAnchoredPosition({150, 120});
  cover->transform().setSizeDelta({100, 60});
  // Drawing and taking presses are checked separately. With raycastTarget off the cover is only
  // drawn, so the message speaks of covering and not of a press.
  cover->getComponent<engine::Image>()->raycastTarget = false;
  EXPECT_FALSE(visible("Canvas/Go", &err));
  EXPECT_NE(err.find("Canvas/Go is covered at its centre (200, 150) by Canvas/Cover"), std::string::npos) << err;
  // A clear pane draws nothing, but one that takes presses keeps the finger from the button.
  cover->getComponent<engine::Image>()->color.a = 0;
  EXPECT_TRUE(visible("Canvas/Go"));
  // The opposite case: alpha is still 0, so nothing is drawn, but the pane takes the press and the
  // other message is expected.
  cover->getComponent<engine::Image>()->raycastTarget = true;
  EXPECT_FALSE(visible("Canvas/Go", &err));
  EXPECT_NE(err.find("Canvas/Go is under Canvas/Cover, which takes a press at its centre (200, 150)"),
            std::string::npos)
      << err;
  cover->setActive(false);
  EXPECT_TRUE(visible("Canvas/Go"));

  // An empty text draws nothing; a hidden object is not shown; a collider is seen at its point.
  engine::SceneObject* empty = w.createObject("Empty", canvas);
  // Placed at the canvas centre with nothing else drawn there, so the check finds an empty point
  // and not some other object.
  empty->addComponent<engine::Text>();
  EXPECT_FALSE(visible("Canvas/Empty", &err));
  EXPECT_NE(err.find("nothing is drawn at the centre (960, 540) of Canvas/Empty"), std::string::npos) << err;
  go->setActive(false);
  EXPECT_FALSE(visible("Canvas/Go", &err));
  EXPECT_NE(err.find("Canvas/Go is not shown"), std::string::npos) << err;
  EXPECT_TRUE(visible("Target"));
  // -10 units at 100 pixels each is 1000 to the left of 960, which gives x -40. A collider has no
  // UI rectangle, so the message names its point.
  w.findPath("Target")->transform().setLocalPosition({-10, 0, 0});
  EXPECT_FALSE(visible("Target", &err));
  EXPECT_NE(err.find("Target is off the screen: its point (-40, 540)"), std::string::npos) << err;
  EXPECT_EQ(run("expect visible\n"), 1);
}

}  // namespace
