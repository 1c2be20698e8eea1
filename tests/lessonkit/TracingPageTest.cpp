// The tracing practice page through the real "bihuamiaohong" package: the grid as a new player
// sees it, letters traced with brisk strokes (each stroke said and shown before it is traced,
// praised after), strokes that must not count, and the drawing board. StrokeTrace, the rule the
// page counts strokes by, is pinned on its own first.
#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "lessonkit/StrokeGuide.h"
#include "lessonkit/bihuamiaohong.h"
#include "lessonkit/drawController.h"
#include "lessonkit/huaxian.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// A bent stroke of 9 points 0.2 apart: down, then along to the right.
std::vector<engine::Vec2> bentStroke() {
  std::vector<engine::Vec2> ps;
  for (int i = 0; i <= 4; ++i) ps.push_back({0, 0.8f - 0.2f * i});
  // Starts at 1 because the corner {0, 0} is already the last point of the first loop.
  for (int i = 1; i <= 4; ++i) ps.push_back({0.2f * i, 0});
  return ps;
}

TEST(StrokeTrace, CountsPointsPassedInOrderHoweverFast) {
  struct Case {
    const char* name;
    std::vector<engine::Vec2> finger;  // a press, then one sample a frame
    bool counts;
  };
  // What counts is the way between samples, not just the samples. Going from {0, 0.8} to {0, 0}
  // takes in the three points between them. The straight cut from {0, 0.8} to {0.8, 0} stays about
  // 0.57 away from the corner, so the points there are missed and the end does not count.
  const Case cases[] = {
      {"every point", bentStroke(), true},
      {"three samples through the corner", {{0, 0.8f}, {0, 0}, {0.8f, 0}}, true},
      {"slightly off the line", {{0.1f, 0.85f}, {0.1f, -0.05f}, {0.85f, -0.1f}}, true},
      {"backwards", {{0.8f, 0}, {0, 0}, {0, 0.8f}}, false},
      {"straight across the corner", {{0, 0.8f}, {0.8f, 0}}, false},
      {"pressed halfway", {{0, 0.4f}, {0, 0}, {0.8f, 0}}, false},
      {"off the path and back", {{0, 0.8f}, {0, 0.4f}, {1.5f, 1.5f}, {0, 0}, {0.8f, 0}}, false},
      {"stops short of the end", {{0, 0.8f}, {0, 0}, {0.4f, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reach of 0.15 is less than the 0.2 between points, so a finger resting on one point does
    // not touch the next. The "slightly off" samples are each about 0.11 from their point and
    // still count.
    StrokeTrace t(bentStroke(), 0.15f);
    // A refused press feeds no moves, so a case that starts away from the first point ends with
    // done() false.
    if (t.press(c.finger.front()))
      for (size_t i = 1; i < c.finger.size(); ++i) t.move(c.finger[i]);
    EXPECT_EQ(t.done(), c.counts);
  }
}

TEST(StrokeTrace, ShortStrokesNeedTheWholeWayAndDotsCountOnThePress) {
  StrokeTrace bar({{0, 0}, {0.2f, 0}, {0.4f, 0}}, 0.15f);
  ASSERT_TRUE(bar.press({0, 0}));
  EXPECT_FALSE(bar.done());
  // Progress is measured from the first point, so having only the start gives 0 and not a third.
  EXPECT_EQ(bar.progress(), 0);
  // At 0.02 the finger is still 0.18 from the second point, just out of reach.
  bar.move({0.02f, 0});  // a wiggle on the start
  EXPECT_EQ(bar.progress(), 0);
  EXPECT_EQ(bar.move({0.4f, 0}), StrokeTrace::Result::Done);

  StrokeTrace dot({{0, 0}, {0, -0.1f}}, 0.15f);
  // The press is about 0.11 from the second point as well, so both points are within reach at once
  // and no move is needed.
  EXPECT_TRUE(dot.press({0.05f, 0}));
  EXPECT_TRUE(dot.done());
}

TEST(StrokeTrace, AReleaseKeepsWhatWasPassedAndGoesOnFromThere) {
  StrokeTrace t(bentStroke(), 0.15f);
  ASSERT_TRUE(t.press({0, 0.8f}));
  t.move({0, 0});
  t.release();
  // The five points down to and including the corner are kept. The stroke goes on from the last
  // point passed, not from the one after it.
  EXPECT_EQ(t.passed(), 5u);
  EXPECT_EQ(t.resumePoint(), (engine::Vec2{0, 0}));
  EXPECT_FALSE(t.press({0, 0.8f}));  // the start again is not where it goes on
  // About 0.07 from the corner, so this press is taken, and one move along the bottom passes the
  // remaining four points.
  ASSERT_TRUE(t.press({0.05f, 0.05f}));
  EXPECT_EQ(t.move({0.8f, 0}), StrokeTrace::Result::Done);
  EXPECT_EQ(t.progress(), 1);
}

// Boots the app with the real package in its data folder and waits on the tracing page. Strokes
// are then made with pointer input, one sample a frame, while buttons are clicked directly.
class TracingPageTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    // The package has to be in the data folder before boot() and the scene load. Overwriting lets
    // a copy that is already there be replaced instead of making copy_file fail.
    for (const char* f : {"bihuamiaohong.tesmo", "bihuamiaohongVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("bihuamiaohong", "", true, "bihuamiaohong");
    // Stops as soon as the scene has changed. The limit of 600 frames turns a load that never
    // finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 600 && scene() != "bihuamiaohong"; ++i) step(1);
    ASSERT_EQ(scene(), "bihuamiaohong");
    step(2);
  }
  // Input takes screen positions, so the world point goes through the main camera first. Each call
  // also runs a frame, which makes it exactly one finger sample; held = false is the release.
  void pointer(engine::Vec3 world, bool held) {
    engine::Vec3 s = engine::Camera::main(this->world())->worldToScreenPoint(world);
    this->world().input().setPointer({s.x, s.y}, held);
    step(1);
  }
  engine::SceneObject* entry(int tab, const std::string& key) {
    return find("page/grid/zm/tab" + std::to_string(tab) + "/" + key);
  }
};

TEST_F(TracingPageTest, NewPlayerSeesSingleFinalsOpenAndTracesOne) {
  auto* btn = bihuamiaohong::Btn::instance.get();
  ASSERT_NE(btn, nullptr);
  ASSERT_EQ(btn->Button.size(), 63u);
  // Child 1 of an entry is its open face, which is clicked further down to start writing. Child 0
  // holds the text of a locked entry. For a new player only the first six entries are open.
  for (size_t i = 0; i < btn->Button.size(); ++i) EXPECT_EQ(btn->Button[i]->child(1)->activeSelf(), i < 6) << i;
  EXPECT_TRUE(find("page/grid/zm/tab0")->activeSelf());
  EXPECT_FALSE(find("page/grid/zm/tab1")->activeSelf());
  auto* lockedText = entry(1, "zh")->child(0)->find("Text")->getComponent<engine::Text>();
  EXPECT_NE(lockedText->text.find("24"), std::string::npos);  // which lesson opens it

  find("page/grid/types/type1")->getComponent<engine::Button>()->click();
  EXPECT_TRUE(find("page/grid/zm/tab1")->activeSelf());
  find("page/grid/types/type0")->getComponent<engine::Button>()->click();

  entry(0, "o")->child(1)->getComponent<engine::Button>()->click();
  step(12);  // writing opens after 0.1 s
  auto* game = bihuamiaohong::Game::instance.get();
  auto* letter = game->current();
  ASSERT_NE(letter, nullptr);
  EXPECT_FALSE(find("page/grid")->activeSelf());
  auto* draw = letter->getComponent<drawController>();
  ASSERT_TRUE(draw->enAbeldDraw);
  auto* position = letter->find("position");
  int strokes = position->childCount();
  ASSERT_GE(strokes, 1);
  for (int s = 0; s < strokes; ++s) {
    ASSERT_TRUE(position->child(s)->activeSelf()) << s;
    auto* route = letter->find("route")->child(s);
    // Walks through every route point in order with the finger down, then lets go on the last one.
    // Groups under "position" and "route" share the stroke's index.
    for (auto& p : route->children()) pointer(p->transform().position(), true);
    pointer(route->children().back()->transform().position(), false);
    step(1);
  }
  EXPECT_EQ(log_->count("写了第"), static_cast<size_t>(strokes));
  EXPECT_TRUE(letter->find("Voice/done")->getComponent<engine::AudioSource>()->isPlaying());
  // The letter closes by itself after the last stroke, so the test only runs frames until
  // current() is null.
  for (int i = 0; i < 2000 && game->current(); ++i) step(1);
  EXPECT_EQ(game->current(), nullptr);
  EXPECT_TRUE(find("page/grid")->activeSelf());
}

// Opens a letter whatever the player has played.
engine::SceneObject* openLetter(const std::string& key) {
  // The index in Button is also the one that OpenGameObject takes. An unknown key opens nothing,
  // and current() is then null if no letter was open, which is why callers assert the result.
  auto* btn = bihuamiaohong::Btn::instance.get();
  for (size_t i = 0; i < btn->Button.size(); ++i)
    if (btn->Button[i]->name() == key) bihuamiaohong::Game::instance->OpenGameObject(static_cast<int>(i));
  return bihuamiaohong::Game::instance->current();
}

// Returns world positions in tracing order, copied out, with strokes counted from 0.
std::vector<engine::Vec3> pointsOf(engine::SceneObject* letter, int stroke) {
  std::vector<engine::Vec3> out;
  for (auto& p : letter->find("route")->child(stroke)->children()) out.push_back(p->transform().position());
  return out;
}

TEST_F(TracingPageTest, BriskStrokesCountEachSaidAndShownBeforeItsTraced) {
  for (const char* key : {"k", "f", "t", "r", "e", "ei", "u", "z", "ü"}) {
    SCOPED_TRACE(key);
    // The counts below are per letter, so messages from the letter before have to go.
    log_->clear();
    // The entry for ü is named "v".
    auto* letter = openLetter(std::string(key) == "ü" ? "v" : key);
    ASSERT_NE(letter, nullptr);
    auto* narrations = letter->find("Audio");
    int strokes = static_cast<int>(letter->find("position")->childCount());
    for (int s = 0; s < strokes; ++s) {
      SCOPED_TRACE(s);
      // Before the finger: the stroke is said, its start marked, its way shown.
      auto said = "描第" + std::to_string(s + 1) + "笔";
      // Spoken numbers start at 1, so stroke 0 waits for 描第1笔. The wait ends on the frame the
      // message appears, while the narration is still playing, so the finger does not have to wait
      // for its end.
      for (int i = 0; i < 600 && !log_->contains(said); ++i) step(1);
      ASSERT_TRUE(log_->contains(said));
      EXPECT_TRUE(narrations->child(s)->getComponent<engine::AudioSource>()->isPlaying());
      EXPECT_TRUE(letter->find("marker")->activeSelf());
      EXPECT_TRUE(letter->find("demo")->activeSelf());
      // Only x and y are compared, so the marker may lie at another depth than the route.
      EXPECT_EQ(letter->find("marker")->transform().position().xy(), pointsOf(letter, s).front().xy());
      // A brisk stroke: every other point, one frame each (0.4 x-heights a frame).
      auto pts = pointsOf(letter, s);
      for (size_t i = 0; i < pts.size(); i += 2) pointer(pts[i], true);
      // With an even number of points the loop skips the last one: 8 points give 0, 2, 4 and 6.
      // The end is therefore always sent here, and for an odd number it is simply sent twice.
      pointer(pts.back(), true);
      pointer(pts.back(), false);
      EXPECT_EQ(log_->count("写了第"), static_cast<size_t>(s + 1));
      EXPECT_EQ(letter->find("bihua_list")->child(s)->getComponent<engine::LineRenderer>()->reveal, 1.0f);
      // After the last stroke the closing praise, Voice/done, takes the place of Voice/good.
      if (s + 1 < strokes) {
        EXPECT_TRUE(letter->find("Voice/good")->getComponent<engine::AudioSource>()->isPlaying());
      }
    }
    EXPECT_TRUE(letter->find("Voice/done")->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(log_->count("这一笔没描对"), 0u);
    // The letter has to be closed before the next one is opened, or current() could still return
    // the old one.
    for (int i = 0; i < 2000 && bihuamiaohong::Game::instance->current(); ++i) step(1);
    ASSERT_EQ(bihuamiaohong::Game::instance->current(), nullptr);
    step(1);
  }
}

TEST_F(TracingPageTest, StrokesThatGoWrongDoNotCountAndAreAskedForAgain) {
  struct Case {
    const char* key;
    int stroke;  // traced first, as asked, up to this one
    const char* how;
  };
  for (Case c : {Case{"k", 1, "touch"},
                 {"t", 1, "backwards"},
                 {"e", 0, "off"},
                 {"u", 0, "across"},
                 {"z", 0, "backwards"},
                 {"r", 1, "touch"}}) {
    SCOPED_TRACE(std::string(c.key) + " " + c.how);
    log_->clear();
    auto* letter = openLetter(c.key);
    ASSERT_NE(letter, nullptr);
    // Waits for stroke s to be announced. It does not fail on a timeout; the checks after the
    // tracing would show that. The number in the message tells the strokes apart, as the log is
    // not cleared between them.
    auto waitFor = [&](int s) {
      std::string said = "描第" + std::to_string(s + 1) + "笔";
      for (int i = 0; i < 900 && !log_->contains(said); ++i) step(1);
    };
    for (int s = 0; s < c.stroke; ++s) {
      waitFor(s);
      auto pts = pointsOf(letter, s);
      // The earlier strokes are traced point by point, so that only the stroke under test goes
      // wrong.
      for (auto& p : pts) pointer(p, true);
      pointer(pts.back(), false);
    }
    waitFor(c.stroke);
    auto* narration = letter->find("Audio")->child(c.stroke)->getComponent<engine::AudioSource>();
    for (int i = 0; i < 900 && narration->isPlaying(); ++i) step(1);  // heard to its end
    auto pts = pointsOf(letter, c.stroke);
    std::string how = c.how;
    if (how == "touch") {
      // The finger stays on the start for three frames without moving on.
      pointer(pts.front(), true);
      step(2);
    } else if (how == "backwards") {
      for (auto it = pts.rbegin(); it != pts.rend(); ++it) pointer(*it, true);
    } else if (how == "off") {
      pointer(pts.front(), true);
      // Leaves the path by 4 units in the middle, then traces the whole stroke without letting go.
      // The perfect second half of this drag must not make up for having left the path.
      pointer(pts[pts.size() / 2] + engine::Vec3{0, 4, 0}, true);
      for (auto& p : pts) pointer(p, true);
    } else {
      // Goes from start to end in one frame, so the way between the samples cuts across the curve.
      pointer(pts.front(), true);
      pointer(pts.back(), true);
    }
    // Every case lets go at the stroke's end, even "touch", which never moved there. Being
    // released at the end must not count as having reached it.
    pointer(pts.back(), false);
    step(1);
    // Only the strokes traced before this one are counted, and the miss below is reported exactly
    // once.
    EXPECT_EQ(log_->count("写了第"), static_cast<size_t>(c.stroke));
    EXPECT_LT(letter->find("bihua_list")->child(c.stroke)->getComponent<engine::LineRenderer>()->reveal, 1.0f);
    EXPECT_EQ(log_->count("这一笔没描对"), 1u);
    EXPECT_TRUE(letter->find("Voice/again")->getComponent<engine::AudioSource>()->isPlaying());
    // An unfinished letter does not close by itself, so the back button ends it before the next
    // case opens another.
    find("window/frame/back")->getComponent<engine::Button>()->click();
    step(2);
    ASSERT_EQ(bihuamiaohong::Game::instance->current(), nullptr);
  }
}

TEST_F(TracingPageTest, BoardDrawsInsideItsBoxAndClears) {
  find("page/grid/boardBtn")->getComponent<engine::Button>()->click();
  step(2);
  auto* board = find("board");
  ASSERT_TRUE(board->activeSelf());
  EXPECT_FALSE(find("page/grid")->activeSelf());
  auto* lines = find("board/lines");
  // Four samples inside the box give the four positions expected below. The one outside adds no
  // position, and neither does the release, which repeats the last point inside.
  for (float x : {-3.0f, -2.0f, 0.0f, 2.0f}) pointer({x, 0, 0}, true);
  pointer({9.5f, 5, 0}, true);  // outside the box
  pointer({2, 0, 0}, false);
  ASSERT_EQ(lines->childCount(), 1);
  EXPECT_EQ(lines->child(0)->getComponent<engine::LineRenderer>()->positionCount(), 4);
  find("board/ui/clear")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_EQ(lines->childCount(), 0);
  find("board/ui/back")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_FALSE(board->activeSelf());
  EXPECT_TRUE(find("page/grid")->activeSelf());
}

}  // namespace pinyin::test
