// The bar chart as drawn on an overlay canvas: each bar stands on the chart's bottom edge in its
// own slot, as high as its share of the top value; a shorter series hides the bars left over.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

struct Chart {
  test::TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
  BarChart* chart = nullptr;

  Chart() {
    registerEngineTypes(world.registry());
    SceneObject* canvas = world.createObject("canvas");
    canvas->addComponent<Canvas>();
    canvas->transform().makeRect();
    SceneObject* o = world.createObject("chart", canvas);
    o->transform().setSizeDelta({400, 200});  // centred: x 760..1160, y 440..640 on 1920 x 1080
    chart = o->addComponent<BarChart>();
    chart->gap = 0.5f;
    world.step(1.0f / 64);
  }
  // The drawn quad of a bar: lower-left and upper-right corners; none when it is not drawn.
  std::optional<std::pair<Vec2, Vec2>> drawn(int i) {
    world.step(1.0f / 64);
    SceneObject* bar = chart->object().find("bar" + std::to_string(i));
    for (const UiDrawItem& item : collectUiDrawList(world))
      if (bar && &item.graphic->object() == bar) return std::make_pair(item.corners[0], item.corners[2]);
    return std::nullopt;
  }
};

TEST(BarChart, BarsStandInTheirSlotsScaledToTheLargestValue) {
  Chart c;
  c.chart->setValues({1, 4, 0, 2});
  EXPECT_FLOAT_EQ(c.chart->top(), 4);
  struct Case {
    int bar;
    float left, right, height;  // slot of 100 with a 25 margin on each side
  };
  for (Case k : {Case{0, 785, 835, 50}, Case{1, 885, 935, 200}, Case{3, 1085, 1135, 100}}) {
    SCOPED_TRACE(k.bar);
    auto q = c.drawn(k.bar);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->first.x, k.left, 0.01);
    EXPECT_NEAR(q->second.x, k.right, 0.01);
    EXPECT_NEAR(q->first.y, 440, 0.01);
    EXPECT_NEAR(q->second.y - q->first.y, k.height, 0.01);
  }
  EXPECT_FALSE(c.drawn(2)) << "a bar of 0 draws nothing";
}

TEST(BarChart, FixedTopClampsAndAShorterSeriesHidesTheRest) {
  Chart c;
  c.chart->setValues({3, 1, 1});
  c.chart->maxValue = 2;
  c.chart->setValues({-1, 5});
  EXPECT_FALSE(c.drawn(0)) << "below 0 counts as 0";
  auto q = c.drawn(1);
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->second.y - q->first.y, 200, 0.01) << "above the top reaches the top";
  EXPECT_NEAR(q->first.x, 1010, 0.01);  // slots of 200 now
  EXPECT_FALSE(c.drawn(2));
  ASSERT_TRUE(c.chart->object().find("bar2"));

  c.chart->maxValue = 0;
  c.chart->setValues({0, 0});
  EXPECT_FLOAT_EQ(c.chart->top(), 0);
  EXPECT_FALSE(c.drawn(1)) << "all zero: nothing drawn, no division by zero";
}

}  // namespace
}  // namespace engine
