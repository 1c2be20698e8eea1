// Writing steps load a letter's stroke guide from the built-in resources by the letter itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/Resources.h"
#include "lessonkit/StrokeGuide.h"

namespace pinyin {
namespace {

TEST(StrokeGuideLoad, EveryWrittenLetterAndToneMarkLoadsByItsLetter) {
  engine::Resources res(std::filesystem::path(PINYIN_ASSETS_DIR) / "builtin");
  struct Case {
    const char* letter;
    size_t strokes;
  };
  for (Case c : {Case{"a", 2}, {"b", 2}, {"c", 1}, {"d", 2}, {"e", 1}, {"f", 2}, {"g", 2}, {"h", 2},
                 {"i", 2},     {"j", 2}, {"k", 3}, {"l", 1}, {"m", 3}, {"n", 2}, {"o", 1}, {"p", 2},
                 {"q", 2},     {"r", 2}, {"s", 1}, {"t", 2}, {"u", 2}, {"w", 4}, {"x", 2}, {"y", 2},
                 {"z", 1},     {"ü", 4}, {"v", 4}, {"ˉ", 1}, {"ˊ", 1}, {"ˇ", 1}, {"ˋ", 1}}) {
    SCOPED_TRACE(c.letter);
    auto g = StrokeGuide::load(res, c.letter);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->strokes.size(), c.strokes);
    EXPECT_EQ(g->letter, std::string(c.letter) == "v" ? "ü" : c.letter);
    EXPECT_GT(g->emPerUnit, 1);
    // The four lines, top to bottom, around the baseline and x-height.
    EXPECT_GT(g->lines[0], 1);
    EXPECT_EQ(g->lines[1], 1);
    EXPECT_EQ(g->lines[2], 0);
    EXPECT_LT(g->lines[3], 0);
    for (auto& s : g->strokes)
      for (auto p : s) {
        EXPECT_GE(p.y, g->lines[3]);
        EXPECT_LE(p.y, g->lines[0]);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, g->width);
      }
  }
  EXPECT_FALSE(StrokeGuide::load(res, "zh").has_value());  // written as two letters, no guide of its own
}

TEST(StrokeGuideLoad, PlacedPointsScaleFromTheBaselineOrigin) {
  engine::Resources res(std::filesystem::path(PINYIN_ASSETS_DIR) / "builtin");
  auto g = StrokeGuide::load(res, "l");
  ASSERT_TRUE(g.has_value());
  auto pts = g->placed(0, {10, -3}, 2);
  ASSERT_EQ(pts.size(), g->strokes[0].size());
  EXPECT_FLOAT_EQ(pts.front().x, 10 + 2 * g->strokes[0].front().x);
  EXPECT_FLOAT_EQ(pts.back().y, -3 + 2 * g->strokes[0].back().y);
  EXPECT_TRUE(g->placed(1, {}, 1).empty());
}

}  // namespace
}  // namespace pinyin
