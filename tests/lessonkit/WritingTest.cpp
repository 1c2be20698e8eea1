// Stroke writing: which guide points the finger may take, completion, next stroke; and the brush.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/Draw.h"
#include "lessonkit/drawController.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Boots the app and builds a small writing step by hand. The tests call the points' mouse handlers
// directly, so they choose exactly which point is touched and in what order.
class WritingTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
  }
  // A writing step with strokes of the given point counts; completions are counted.
  void build(const std::vector<int>& points, bool hints = false) {
    auto* step0 = world().createObject("write");
    // Kept inactive until all strokes and points exist; the controller is added after that.
    step0->setActive(false);
    auto* list = world().createObject("bihua_list", step0);
    auto* posi = world().createObject("position", step0);
    engine::SceneObject* tips = hints ? world().createObject("tipList", step0) : nullptr;
    for (size_t s = 0; s < points.size(); ++s) {
      auto* stroke = world().createObject("stroke" + std::to_string(s), list);
      auto* a = stroke->addComponent<engine::Animator>();
      engine::AnimatorController c;
      c.states.push_back({"draw", 1.0, false, "", {}});
      a->setController(c);
      auto* b = stroke->addComponent<engine::Button>();
      // The controller reports a finished stroke by the click event of the stroke's Button, so
      // this counts completions.
      b->onClick.addListener([this] { ++completions; });
      auto* group = world().createObject("g", posi);
      // Only the first stroke's points start active; nextBiHua() switches to the next group.
      group->setActive(s == 0);
      for (int i = 0; i < points[s]; ++i) {
        auto* p = world().createObject("p", group);
        // x is the point's index and y the stroke's, so a test can tell from a position which
        // point it belongs to.
        p->transform().setPosition({static_cast<float>(i), static_cast<float>(s), 0});
        p->addComponent<drawOnclick>();
      }
      if (tips) world().createObject("tip" + std::to_string(s), tips);
    }
    step0->setActive(true);
    ctrl = step0->addComponent<drawController>();
    step(2);
    ctrl->enAbeldDraw = true;
  }
  // Strokes and points count from 0 here, while currentBiHua and the group names count from 1.
  drawOnclick* point(int stroke, int i) { return ctrl->posiObjList[stroke]->child(i)->getComponent<drawOnclick>(); }
  void press(int stroke, int i) {
    point(stroke, i)->onMouseDown();
    point(stroke, i)->onMouseOver();
  }
  // How much of the stroke is shown is read from its animator: 0 is nothing, and a finished stroke
  // rests just below 1.
  double drawn(int stroke) { return ctrl->animaList[stroke]->getComponent<engine::Animator>()->normalizedTime(); }

  drawController* ctrl = nullptr;
  int completions = 0;
};

TEST_F(WritingTest, PointsAndGroupsAreNamedByProgress) {
  build({10, 3});
  EXPECT_EQ(ctrl->bihuaSum, 2);
  EXPECT_EQ(ctrl->posiObjList[0]->name(), "1");
  EXPECT_EQ(ctrl->posiObjList[1]->name(), "2");
  EXPECT_EQ(ctrl->posiObjList[0]->child(0)->name(), "0");
  EXPECT_EQ(ctrl->posiObjList[0]->child(9)->name(), "1");
  // A point's name is its share of the stroke, i / (n - 1), written as text: point 3 of 10 is 3/9.
  // It is parsed and compared with a tolerance because the digits may be rounded.
  EXPECT_NEAR(std::stod(ctrl->posiObjList[0]->child(3)->name()), 3.0 / 9, 1e-12);
  EXPECT_EQ(ctrl->posiObjList[1]->child(2)->name(), "1");
  EXPECT_LT(drawn(0), 0.001);
}

TEST_F(WritingTest, AcceptanceWindowOfATenPointStroke) {
  build({10, 3});
  press(0, 2);  // straight to the third point: refused
  EXPECT_LT(drawn(0), 0.001);
  point(0, 2)->onMouseUp();
  press(0, 1);  // the second point starts the stroke
  EXPECT_NEAR(drawn(0), 1.0 / 9, 1e-4);
  point(0, 3)->onMouseOver();
  EXPECT_NEAR(drawn(0), 3.0 / 9, 1e-4);
  point(0, 7)->onMouseOver();  // two past the window
  EXPECT_NEAR(drawn(0), 3.0 / 9, 1e-4);
  point(0, 6)->onMouseOver();
  EXPECT_NEAR(drawn(0), 6.0 / 9, 1e-4);
  point(0, 2)->onMouseOver();  // dragging back: the stroke does not shrink
  EXPECT_NEAR(drawn(0), 6.0 / 9, 1e-4);
  // Released and pressed again: within the window it goes on, further ahead it is refused.
  point(0, 2)->onMouseUp();
  // currentIndex is two past the last point taken, and a point is taken up to one past
  // currentIndex. Dragging back to point 2 left it at 4, although the drawing stayed at 6/9. So
  // point 6 is refused, while point 5 is taken and moves it to 7.
  EXPECT_EQ(ctrl->currentIndex, 4);
  press(0, 6);
  EXPECT_EQ(ctrl->currentIndex, 4);
  point(0, 6)->onMouseUp();
  press(0, 5);
  EXPECT_EQ(ctrl->currentIndex, 7);
  point(0, 7)->onMouseOver();
  EXPECT_NEAR(drawn(0), 7.0 / 9, 1e-4);
  EXPECT_EQ(completions, 0);
  point(0, 9)->onMouseOver();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(ctrl->bihuaComp);
  EXPECT_NEAR(drawn(0), 0.9999, 1e-4);
}

TEST_F(WritingTest, ShortStrokesCompleteAtTheFirstTouchAndNextStrokeNeedsANewPress) {
  build({3, 5});
  press(0, 1);
  EXPECT_EQ(completions, 1);
  ctrl->nextBiHua();
  EXPECT_EQ(ctrl->currentBiHua, 2);
  EXPECT_FALSE(ctrl->posiObjList[0]->activeSelf());
  EXPECT_TRUE(ctrl->posiObjList[1]->activeSelf());
  point(1, 0)->onMouseOver();  // no new press yet
  EXPECT_EQ(completions, 1);
  // With five points a press straight on the last one completes the stroke, a jump that a
  // ten-point stroke refuses.
  press(1, 4);
  EXPECT_EQ(completions, 2);
  ctrl->nextBiHua();  // on the last stroke: nothing changes
  // Neither call may hide the last stroke, which is still the current one.
  ctrl->hidePrevBihua();
  EXPECT_EQ(ctrl->currentBiHua, 2);
  EXPECT_TRUE(ctrl->animaList[1]->activeSelf());
}

TEST_F(WritingTest, LockedWritingAndMissingHandler) {
  build({6});
  ctrl->enAbeldDraw = false;
  // A stroke begun before the instruction ends: answered once per press, with the voice.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    // The handlers are called directly, but the pointer is held and let go as well, with a frame
    // after each, so the second attempt is a new press.
    world().input().setPointer({600, 500}, true);
    step(1);
    press(0, 0);
    point(0, 1)->onMouseOver();
    point(0, 2)->onMouseOver();
    // Three points are touched in each attempt, yet the message and the voice line come once:
    // after two attempts the counts are 2, not 6.
    EXPECT_EQ(log_->count("draw click: 禁止涂画"), static_cast<size_t>(attempt));
    EXPECT_EQ(log_->count("听完再写哦"), static_cast<size_t>(attempt));
    world().input().setPointer({600, 500}, false);
    step(1);
  }
  // build() puts no AudioSource on the step, so the one found here comes from the writing code.
  auto* voice = ctrl->object().getComponent<engine::AudioSource>();
  ASSERT_TRUE(voice);
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_LT(drawn(0), 0.001);
  ctrl->enAbeldDraw = true;
  // Without its Button the stroke has nobody to tell that it is finished. That is logged, and the
  // stroke is still marked complete.
  world().destroy(ctrl->animaList[0]->getComponent<engine::Button>());
  step(1);
  press(0, 0);
  point(0, 2)->onMouseOver();
  point(0, 4)->onMouseOver();
  point(0, 5)->onMouseOver();
  EXPECT_TRUE(log_->contains("笔画没有回调事件"));
  EXPECT_TRUE(ctrl->bihuaComp);
}

TEST_F(WritingTest, HintsFollowTheFinger) {
  build({10}, true);
  // The flag is true here although the step has a tip list, so don't read it by its name.
  EXPECT_TRUE(ctrl->tipIsEmpty);
  press(0, 0);
  point(0, 2)->onMouseOver();
  step(1);
  // build() put point 2 at x = 2, so the hint has moved to the point last touched.
  EXPECT_NEAR(ctrl->tipList[0]->transform().position().x, 2.0f, 1e-4);
}

TEST(BrushTest, PaintsTheSegmentAndClears) {
  engine::Log::setQuiet(true);
  // The process id keeps test runs at the same time from sharing a data folder.
  auto dir = std::filesystem::temp_directory_path() / ("brush-" + std::to_string(::getpid()));
  {
    // The inner block destroys the app before its data folder is removed.
    AppOptions options;
    options.dataDir = dir;
    PinyinApp app(options, nullptr);
    auto& world = app.world();
    auto* canvasObj = world.createObject("canvas");
    canvasObj->addComponent<engine::Canvas>();
    auto* imgObj = world.createObject("img", canvasObj);
    auto* img = imgObj->addComponent<engine::Image>();
    auto* draw = imgObj->addComponent<Draw>();
    // The image is set before Init(), which creates the render texture and makes it the texture of
    // the image's sprite.
    draw->rawImage = img;
    draw->Init(canvasObj->getComponent<engine::Canvas>(), nullptr);
    ASSERT_TRUE(draw->m_renderTex && draw->m_renderTex->created());
    EXPECT_EQ(img->sprite->texture.get(), draw->m_renderTex.get());
    draw->SetProperty({1, 0, 0, 1}, 20);
    // Screen centre to a quarter to the right: the middle row of the texture from u 0.5 to 0.75.
    draw->StartWrite({960, 540, 0});
    draw->Writing({1440, 540, 0});
    // On a texture 512 wide, x = 320 is u 0.625, the middle of the painted segment, and x = 100
    // further down is about u 0.2, left of its start.
    engine::Color mid = draw->m_renderTex->pixel(320, 256);
    EXPECT_GT(mid.r, 0.9f);
    EXPECT_GT(mid.a, 0.9f);
    EXPECT_LT(draw->m_renderTex->pixel(100, 256).a, 0.1f);
    draw->Clear();
    EXPECT_LT(draw->m_renderTex->pixel(320, 256).a, 0.1f);
  }
  std::filesystem::remove_all(dir);
  engine::Log::setQuiet(false);
}

}  // namespace pinyin::test
