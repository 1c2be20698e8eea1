// Stroke reveal: a line-drawn stroke shows only the share the finger has covered, in the
// software-rendered picture.
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/drawController.h"
#include "tests/engine/core/WorldFixture.h"

namespace pinyin::test {
namespace {

// The tests call the points' mouse handlers directly and judge the result from the rendered
// picture, so no pointer input is involved.
class StrokeReveal : public engine::test::WorldFixture {
 protected:
  // One 4-unit green stroke with ten guide points; its "draw" state has no clip unless given.
  void build(std::shared_ptr<const engine::AnimationClip> clip = nullptr) {
    auto* cam = world().createObject("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    auto* step0 = world().createObject("write");
    // The step stays inactive while its strokes and points are put together. The controller is
    // added only after it is switched on, when the whole hierarchy exists.
    step0->setActive(false);
    auto* stroke = world().createObject("stroke1", world().createObject("bihua_list", step0));
    auto* a = stroke->addComponent<engine::Animator>();
    engine::AnimatorController c;
    c.states.push_back({"draw", 1.0, false, "", {}, clip});
    a->setController(c);
    stroke->addComponent<engine::Button>();
    line = stroke->addComponent<engine::LineRenderer>();
    line->setPositions({{-2, 0, 0}, {2, 0, 0}});
    line->setWidth(0.2f, 0.2f);
    line->setColors({0, 1, 0, 1}, {0, 1, 0, 1});
    auto* group = world().createObject("g", world().createObject("position", step0));
    for (int i = 0; i < 10; ++i) {
      auto* p = world().createObject("p", group);
      // Point i lies at i/9 of the line: point 3 is at -2 + 12/9 = -0.67, a third of the way from
      // -2 to 2. Covered points and visible length can therefore be compared directly.
      p->transform().setPosition({-2 + 4 * i / 9.0f, 0, 0});
      p->addComponent<drawOnclick>();
    }
    step0->setActive(true);
    ctrl = step0->addComponent<drawController>();
    step(2);
    ctrl->enAbeldDraw = true;
  }
  // Only point 1 comes with a mouse press and the others continue that drag, so a test has to call
  // over(1) first.
  void over(int i) {
    auto* p = ctrl->posiObjList[0]->child(static_cast<size_t>(i))->getComponent<drawOnclick>();
    if (i == 1) p->onMouseDown();
    p->onMouseOver();
  }
  // Runs one frame before rendering, so a change made by over() has reached the line when its
  // pixels are counted.
  int greenPixels() {
    step();
    const auto& img = renderer.render(world(), 480, 270);
    int n = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) n += img.rgba[i + 1] > 200 && img.rgba[i] < 60;
    return n;
  }

  engine::SoftwareRenderer renderer;
  engine::LineRenderer* line = nullptr;
  drawController* ctrl = nullptr;
};

TEST_F(StrokeReveal, TheDrawnStrokeGrowsWithTheCoveredShare) {
  build();
  const int none = greenPixels();
  EXPECT_EQ(none, 0) << "nothing is drawn before the finger starts";
  std::vector<int> drawn;
  // Each jump is at most three points, the furthest that a ten-point stroke takes from the last
  // point.
  for (int point : {1, 3, 6, 9}) {  // the last point completes the stroke
    over(point);
    drawn.push_back(greenPixels());
  }
  EXPECT_TRUE(ctrl->bihuaComp);
  const double whole = drawn.back();
  EXPECT_GT(whole, 300) << "a 100-pixel line, 4 to 5 pixels wide";
  const double share[] = {1.0 / 9, 3.0 / 9, 6.0 / 9};
  for (int k = 0; k < 3; ++k) {
    EXPECT_LT(drawn[k], drawn[k + 1]) << k;
    // The tolerance is smaller than one point's share, 1/9 or about 0.11, so a line that is one
    // point off fails.
    EXPECT_NEAR(drawn[k] / whole, share[k], 0.06) << k;
  }
  EXPECT_FLOAT_EQ(line->reveal, 1);
}

TEST_F(StrokeReveal, AStateWithAClipShowsTheClipsFrame) {
  // The clip reveals the line twice as fast as the finger covers it.
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->length = 1;
  engine::ClipCurve curve;
  engine::AnimationClip::parseProperty("LineRenderer.reveal", curve);
  // The line is whole at half the clip, so a finger at 3/9 shows (1/3) / 0.5 = 2/3 of it.
  curve.curve.keys = {{0, 0, 0, 0, engine::KeyMode::Linear}, {0.5f, 1, 0, 0, engine::KeyMode::Linear}};
  clip->curves.push_back(curve);
  build(clip);
  over(1);
  over(3);
  EXPECT_NEAR(line->reveal, 2.0 / 3, 1e-3);
  // Counted before play() moves the animator on, because the next count is the whole line that
  // this one is divided by.
  const int part = greenPixels();
  ctrl->animaList[0]->getComponent<engine::Animator>()->play("draw", 0.5);  // the clip's whole line
  EXPECT_NEAR(part / static_cast<double>(greenPixels()), 2.0 / 3, 0.06);
}

}  // namespace
}  // namespace pinyin::test
