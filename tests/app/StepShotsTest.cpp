// The script command "stepshots": a picture of each lesson step a set time into it, and whether
// the step shows anything beyond its backdrop by then, on a lesson of three steps played by frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "host/scripted/ScriptRunner.h"
#include "host/scripted/ScriptedHost.h"

namespace {

namespace fs = std::filesystem;

// The lesson's own timing: at frame 40 the first step's letter appears, at 80 the second step
// takes over, at 90 the third.
class Cue : public engine::Component {
 public:
  void update() override {
    ++frames;
    if (frames == 40) letter->setActive(true);
    if (frames == 80) one->setActive(false), two->setActive(true);
    if (frames == 90) two->setActive(false), three->setActive(true);
  }
  int frames = 0;
  engine::SceneObject *letter = nullptr, *one = nullptr, *two = nullptr, *three = nullptr;
};

class StepShots : public ::testing::Test {
 protected:
  StepShots() {
    engine::Log::setQuiet(true);
    fs::create_directories(data_);
  }
  // A fresh world with the lesson at its start.
  void build() {
    world_ = std::make_unique<engine::World>(engine::World::Options{PINYIN_ASSETS_DIR, data_});
    engine::registerEngineTypes(world_->registry());
    world_->setHost(std::make_unique<host::ScriptedHost>());
    engine::World& w = *world_;
    engine::SceneObject* lesson = w.createObject("lesson");
    lesson->addComponent<engine::Canvas>();
    auto step = [&](const char* name, bool active) {
      engine::SceneObject* o = w.createObject(name, lesson);
      o->setActive(active);
      return o;
    };
    auto panel = [&](engine::SceneObject* parent, const char* name, engine::Color color, bool whole) {
      engine::SceneObject* o = w.createObject(name, parent);
      o->addComponent<engine::Image>()->color = color;
      if (whole) {
        o->transform().setAnchorMin({0, 0});
        o->transform().setAnchorMax({1, 1});
        o->transform().setSizeDelta({0, 0});
      } else {
        o->transform().setSizeDelta({300, 300});
      }
      return o;
    };
    auto* cue = w.createObject("cue")->addComponent<Cue>();
    cue->one = step("one", true);
    panel(cue->one, "scene", {0, 0, 1, 1}, true);
    cue->letter = panel(cue->one, "letter", {1, 0, 0, 1}, false);
    cue->letter->setActive(false);
    cue->two = step("two", false);
    panel(cue->two, "scene", {0, 1, 0, 1}, true);
    panel(cue->two, "word", {1, 1, 0, 1}, false);
    cue->three = step("three", false);  // no backdrop
    panel(cue->three, "word", {1, 1, 0, 1}, false);
  }
  ~StepShots() override {
    world_.reset();
    fs::remove_all(data_);
    engine::Log::setQuiet(false);
  }
  // Runs the script to its end; the frames it took.
  int run(const std::string& script) {
    host::ScriptRunner runner(script, nullptr);
    for (int frame = 0; frame < 1000; ++frame) {
      if (auto status = runner.beforeFrame(*world_)) return *status == 0 ? frame : -1;
      world_->step(1.0f / 60.0f);
    }
    return -1;
  }
  std::vector<std::string> list() const {
    std::vector<std::string> lines;
    std::ifstream in(data_ / "shots" / "steps.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path data_ = fs::temp_directory_path() / ("pinyin-stepshots-" + std::to_string(::getpid()));
  std::unique_ptr<engine::World> world_;
};

TEST_F(StepShots, EachStepIsDrawnOnceItsTimeHasComeOrAsItEnds) {
  struct Case {
    const char* seconds;
    std::vector<std::string> lines;
    int frames;  // at least: the third step starts at frame 90
  };
  const Case cases[] = {
      // Half a second in, the first step shows only its backdrop. The second ends sooner, 10
      // frames in: its picture is the last drawn while it showed, 6 frames in. The third has no
      // backdrop to compare with.
      {"0.5", {"one 0.50 background", "two 0.10 -", "three 0.50 -"}, 90 + 30},
      {"1", {"one 1.00 shows", "two 0.10 -", "three 1.00 -"}, 90 + 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    build();
    fs::remove_all(data_ / "shots");
    // The script ends at 1.6 s, before the third step's picture is due: it runs on until then.
    EXPECT_GE(run("stepshots " + (data_ / "shots").string() + " " + c.seconds + "\nwait 1.6\n"), c.frames - 1);
    EXPECT_EQ(list(), c.lines);
    for (const char* name : {"one", "two", "three"}) {
      auto bytes = engine::files::readBytes(data_ / "shots" / (std::string(name) + ".png"));
      auto picture = bytes ? engine::decodeImage(*bytes) : std::nullopt;
      ASSERT_TRUE(picture) << name;
      EXPECT_EQ(picture->width, 1280);
    }
  }
}

}  // namespace
