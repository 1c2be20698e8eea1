// The tracing practice page through the real "bihuamiaohong" package: the grid as a new player
// sees it, a letter traced with the finger along its guide points, and the drawing board.
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "lesson/bihuamiaohong.h"
#include "lesson/drawController.h"
#include "lesson/huaxian.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Runs the tracing page as a player would: the package is copied into the app's data directory,
// the app boots, and loadingMain opens the scene. The tests then click the page's own buttons and
// move a pointer given in world coordinates, with a step after each move so the scene can react.
// Results are read from which objects are active, from the log and from the line objects the board
// creates.
class TracingPageTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    // Both the package and its version file have to be in the data directory before boot and the
    // load that follows, and an existing copy is overwritten.
    for (const char* f : {"bihuamiaohong.tesmo", "bihuamiaohongVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("bihuamiaohong", "", true, "bihuamiaohong");
    // Loading takes a number of frames. The limit of 600 steps makes a failed load end in the
    // assertion below instead of looping forever.
    for (int i = 0; i < 600 && scene() != "bihuamiaohong"; ++i) step(1);
    ASSERT_EQ(scene(), "bihuamiaohong");
    step(2);
  }
  void pointer(engine::Vec3 world, bool held) {
    // Input takes screen coordinates, so the world point is projected through the main camera,
    // which must exist by then.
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
  // Child 1 of an entry is its open, clickable face and is active for the first six entries only;
  // child 0 carries the text shown on a locked one.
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
    auto* group = position->child(s);
    ASSERT_TRUE(group->activeSelf()) << s;
    // The finger is held down through every point in order and lifted at the last one. The next
    // pass requires the following group to be active, so finishing a stroke must also have opened
    // the next.
    for (auto& p : group->children()) pointer(p->transform().position(), true);
    pointer(group->children().back()->transform().position(), false);
    step(1);
  }
  EXPECT_EQ(log_->count("写了第"), static_cast<size_t>(strokes));
  // The children of Audio run parallel to the strokes, so the last stroke's sound is at strokes -
  // 1.
  auto* last = letter->find("Audio")->child(strokes - 1)->getComponent<engine::AudioSource>();
  EXPECT_TRUE(last->isPlaying());
  // No button is pressed here: the letter has to close by itself and bring the grid back within
  // 2000 steps.
  for (int i = 0; i < 2000 && game->current(); ++i) step(1);
  EXPECT_EQ(game->current(), nullptr);
  EXPECT_TRUE(find("page/grid")->activeSelf());
}

TEST_F(TracingPageTest, BoardDrawsInsideItsBoxAndClears) {
  find("page/grid/boardBtn")->getComponent<engine::Button>()->click();
  step(2);
  auto* board = find("board");
  ASSERT_TRUE(board->activeSelf());
  EXPECT_FALSE(find("page/grid")->activeSelf());
  auto* lines = find("board/lines");
  // These four points lie inside the box and give the four positions expected below. The point
  // outside and the release at x = 2 add none, and the whole drag stays one line object.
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
