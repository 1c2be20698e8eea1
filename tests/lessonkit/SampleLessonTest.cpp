// The real sample lesson package, opened through the loading screen and driven step by step.
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "frame/loadingMain.h"
#include "lessonkit/touchControl.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class SampleLessonTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* f : {"sample.tesmo", "sampleVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("sample", "", true, "sample");
    for (int i = 0; i < 600 && scene() != "sample"; ++i) step(1);
    ASSERT_EQ(scene(), "sample");
    step(2);
  }
  // Shows one step of the lesson canvas and hides the others.
  void showStep(const std::string& name) {
    for (auto& c : find("lesson")->children()) c->setActive(c->name() == name);
    step(2);
  }
  // Screen point (reference pixels, lower-left origin) of a position on an overlay canvas.
  static engine::Vec2 screen(engine::Vec3 p) { return {p.x + 960, p.y + 540}; }
};

TEST_F(SampleLessonTest, TheDraggedLetterStaysInsideTheScreen) {
  showStep("step_drag");
  auto* letter = find("lesson/step_drag/letter");
  ASSERT_TRUE(letter);
  struct Case {
    const char* name;
    engine::Vec2 finger;  // where the finger ends, screen pixels
    engine::Vec2 at;      // where the letter (200 x 200, centred) is held, canvas units
  } cases[] = {
      {"top edge: it would ride above the screen", {300, 1075}, {-660, 440}},
      {"top left corner", {5, 1075}, {-860, 440}},
      {"right edge", {1915, 700}, {860, 360}},
      {"bottom edge: the lift keeps it up", {700, 2}, {-260, -338}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    letter->transform().setPosition({-450, 0, 0});
    engine::Vec2 from = screen(letter->transform().position());
    world().input().setPointer(from, true);
    world().events().pressObject(world(), *letter, from);
    step(1);
    for (int i = 1; i <= 10; ++i) {
      engine::Vec2 p = from + (c.finger - from) * (i / 10.0f);
      world().input().setPointer(p, true);
      world().events().dragTo(world(), letter, p);
      step(1);
    }
    EXPECT_NEAR(letter->transform().position().x, c.at.x, 0.5f);
    EXPECT_NEAR(letter->transform().position().y, c.at.y, 0.5f);
    world().input().setPointer(c.finger, false);
    world().events().releaseObject(world(), letter, c.finger);
    step(2);
    EXPECT_TRUE(find("lesson/step_drag")->activeSelf());
    advance(iTouch::kHomeSeconds);  // dropped off the box: it goes home
    EXPECT_NEAR(letter->transform().position().x, -450, 0.5f);
  }
}

TEST_F(SampleLessonTest, FrameRewardsAndDialogsDrawAboveTheLessonCanvas) {
  showStep("step_timeline");
  ASSERT_TRUE(scoreMain::instance);
  engine::SceneObject* star = scoreMain::instance->createXing();
  ASSERT_TRUE(star);
  for (const char* p : {"xingxing/panel", "videoControl/panel", "Micro/Mkf", "Micro/refused", "outApp/Panel"})
    find(p)->setActive(true);
  step(1);
  auto list = engine::collectUiDrawList(world());
  // First and last drawing place of the graphics under o.
  auto span = [&](engine::SceneObject* o) {
    std::pair<int, int> s{-1, -1};
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
      for (engine::SceneObject* a = &list[i].graphic->object(); a; a = a->parent())
        if (a == o) {
          if (s.first < 0) s.first = i;
          s.second = i;
          break;
        }
    return s;
  };
  auto lesson = span(find("lesson"));
  ASSERT_GE(lesson.first, 0);
  struct Case {
    const char* name;
    engine::SceneObject* o;
  } cases[] = {
      {"score bar", find("score/Panel/defen")}, {"flying star", star},
      {"star screen", find("xingxing/panel")},  {"video confirmation", find("videoControl/panel")},
      {"recording panel", find("Micro/Mkf")},   {"microphone way on", find("Micro/refused")},
      {"exit panel", find("outApp/Panel")},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.o);
    auto s = span(c.o);
    ASSERT_GE(s.first, 0);
    EXPECT_GT(s.first, lesson.second);
  }
  // The exit panel covers the star screen too.
  EXPECT_GT(span(find("outApp/Panel")).first, span(find("xingxing/panel")).second);
}

}  // namespace pinyin::test
