// The committed stroke guides against the letters font as the engine draws it: every guide
// point on the ink, the strokes in the order and direction children are taught, and the
// strokes together covering the whole letter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextRasterizer.h"

namespace {

using engine::Vec2;
using Stroke = std::vector<Vec2>;

// Where a stroke begins within its own bounding box, and which way it first moves.
enum class Start { Top, UpperLeft, UpperRight, Left, LowerLeft, Dot };
enum class Turn { None, Ccw, Cw };
struct Taught {
  Start start;
  Vec2 heading;  // first movement, roughly
  Turn turn = Turn::None;
};
const Vec2 kDown{0, -1}, kRight{1, 0}, kLeft{-1, 0}, kUpRight{0.7f, 0.7f}, kDownLeft{-0.6f, -0.8f},
    kDownRight{0.6f, -0.8f}, kNone{0, 0};
const Taught kVertical{Start::Top, kDown}, kBar{Start::Left, kRight}, kDot{Start::Dot, kNone},
    kLeftRound{Start::UpperRight, kLeft, Turn::Ccw}, kArch{Start::Left, kUpRight, Turn::Cw};

struct Letter {
  const char* name;  // resource name under strokes/
  const char* text;
  std::vector<Taught> strokes;
};

const std::vector<Letter>& letters() {
  static const std::vector<Letter> table{
      {"a", "a", {kLeftRound, kVertical}},
      {"b", "b", {kVertical, kArch}},
      {"c", "c", {kLeftRound}},
      {"d", "d", {kLeftRound, kVertical}},
      {"e", "e", {{Start::Left, kRight, Turn::Ccw}}},
      {"f", "f", {{Start::UpperRight, kLeft, Turn::Ccw}, kBar}},
      {"g", "g", {kLeftRound, {Start::Top, kDown, Turn::Cw}}},
      {"h", "h", {kVertical, kArch}},
      {"i", "i", {kVertical, kDot}},
      {"j", "j", {{Start::Top, kDown, Turn::Cw}, kDot}},
      {"k", "k", {kVertical, {Start::UpperRight, kDownLeft}, {Start::UpperLeft, kDownRight}}},
      {"l", "l", {kVertical}},
      {"m", "m", {kVertical, kArch, kArch}},
      {"n", "n", {kVertical, kArch}},
      {"o", "o", {{Start::UpperLeft, kDownLeft, Turn::Ccw}}},
      {"p", "p", {kVertical, kArch}},
      {"q", "q", {kLeftRound, kVertical}},
      {"r", "r", {kVertical, kArch}},
      {"s", "s", {{Start::UpperRight, kLeft}}},
      {"t", "t", {{Start::Top, kDown, Turn::Ccw}, kBar}},
      {"u", "u", {{Start::Top, kDown, Turn::Ccw}, kVertical}},
      {"w",
       "w",
       {{Start::UpperLeft, kDownRight},
        {Start::UpperRight, kDownLeft},
        {Start::UpperLeft, kDownRight},
        {Start::UpperRight, kDownLeft}}},
      {"x", "x", {{Start::UpperLeft, kDownRight}, {Start::UpperRight, kDownLeft}}},
      {"y", "y", {{Start::UpperLeft, kDownRight}, {Start::UpperRight, kDownLeft}}},
      {"z", "z", {{Start::UpperLeft, kRight}}},
      {"v", "ü", {{Start::Top, kDown, Turn::Ccw}, kVertical, kDot, kDot}},
      {"tone1", "ˉ", {kBar}},
      {"tone2", "ˊ", {{Start::LowerLeft, kUpRight}}},
      {"tone3", "ˇ", {{Start::UpperLeft, kDownRight}}},
      {"tone4", "ˋ", {{Start::UpperLeft, kDownRight}}},
  };
  return table;
}

struct Guide {
  std::string letter;
  float emPerUnit = 0;
  std::vector<Stroke> strokes;
};

Guide load(const std::string& name) {
  std::ifstream in(std::filesystem::path(PINYIN_ASSETS_DIR) / "builtin/strokes" / (name + ".json"));
  auto j = nlohmann::json::parse(in, nullptr, false);
  Guide g;
  if (j.is_discarded()) return g;
  g.letter = j.value("letter", "");
  g.emPerUnit = j.value("emPerUnit", 0.0f);
  for (auto& s : j.at("strokes")) {
    g.strokes.emplace_back();
    for (auto& p : s) g.strokes.back().push_back({p.at(0).get<float>(), p.at(1).get<float>()});
  }
  return g;
}

// The letter drawn in the letters font with its grid units in pixels.
struct Ink {
  engine::raster::Mask mask;
  float unit = 0, baseline = 0;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < mask.width && y < mask.height &&
           mask.alpha[static_cast<size_t>(y * mask.width + x)] >= 128;
  }
  Vec2 px(Vec2 g) const { return {g.x * unit, baseline - g.y * unit}; }
  // Is there ink within radius (grid units) of g?
  bool near(Vec2 g, float radius) const {
    Vec2 c = px(g);
    int r = static_cast<int>(std::ceil(radius * unit));
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r && at(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy)) return true;
    return false;
  }
};

Ink draw(engine::TextRasterizer& text, const Guide& g, float unit) {
  Ink ink;
  int size = static_cast<int>(std::lround(unit * g.emPerUnit));
  ink.unit = static_cast<float>(size) / g.emPerUnit;
  ink.baseline = static_cast<float>(text.baseline(size, engine::TextRasterizer::kLettersFont));
  if (const auto* m = text.render(g.letter, size, 0, 0, engine::TextRasterizer::kLettersFont)) ink.mask = *m;
  return ink;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
  return (p - (a + ab * t)).length();
}

constexpr float kPen = 0.06f;  // a finger's tolerance off the ink, in grid units (x-height 1)
constexpr float kUnit = 100;   // pixels per grid unit to draw at (the tool fits at another size)

class StrokeGuideTest : public ::testing::Test {
 protected:
  engine::TextRasterizer text;
};

TEST_F(StrokeGuideTest, EveryLetterHasItsTaughtStrokesOnTheInk) {
  for (const auto& l : letters()) {
    SCOPED_TRACE(l.name);
    Guide g = load(l.name);
    EXPECT_EQ(g.letter, l.text);
    ASSERT_EQ(g.strokes.size(), l.strokes.size()) << "stroke count";
    Ink ink = draw(text, g, kUnit);
    ASSERT_GT(ink.mask.width, 0) << "letters font not available";
    for (size_t s = 0; s < g.strokes.size(); ++s)
      for (size_t i = 0; i < g.strokes[s].size(); ++i)
        EXPECT_TRUE(ink.near(g.strokes[s][i], kPen))
            << "stroke " << s + 1 << " point " << i << " (" << g.strokes[s][i].x << ", " << g.strokes[s][i].y << ")";
  }
}

TEST_F(StrokeGuideTest, StrokesRunFromWhereTheyAreTaughtToBegin) {
  for (const auto& l : letters()) {
    Guide g = load(l.name);
    ASSERT_EQ(g.strokes.size(), l.strokes.size()) << l.name;
    for (size_t s = 0; s < g.strokes.size(); ++s) {
      SCOPED_TRACE(std::string(l.name) + " stroke " + std::to_string(s + 1));
      const Stroke& p = g.strokes[s];
      const Taught& t = l.strokes[s];
      ASSERT_GE(p.size(), 2u);
      float length = 0;
      for (size_t i = 1; i < p.size(); ++i) {
        float step = (p[i] - p[i - 1]).length();
        EXPECT_GT(step, 0.05f) << "point " << i << " repeats the one before";
        EXPECT_LT(step, 0.3f) << "gap before point " << i;
        length += step;
      }
      Vec2 lo = p[0], hi = p[0];
      for (Vec2 q : p) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
      if (t.start == Start::Dot) {
        // A dot is a short touch: few enough points that the first accepted one completes it.
        EXPECT_LE(p.size(), 3u);
        EXPECT_LT(length, 0.2f);
        continue;
      }
      EXPECT_GE(p.size(), 3u);
      // The first point's place in the stroke's box: u across, v up; a thin box counts as centred.
      float u = hi.x - lo.x > 0.1f ? (p[0].x - lo.x) / (hi.x - lo.x) : 0.5f;
      float v = hi.y - lo.y > 0.1f ? (p[0].y - lo.y) / (hi.y - lo.y) : 0.5f;
      switch (t.start) {
        case Start::Top:
          EXPECT_GT(v, 0.9f);
          break;
        case Start::UpperLeft:
          EXPECT_TRUE(u < 0.5f && v > 0.6f) << u << ", " << v;
          break;
        case Start::UpperRight:
          EXPECT_TRUE(u > 0.5f && v > 0.6f) << u << ", " << v;
          break;
        case Start::Left:
          EXPECT_LT(u, 0.15f);
          break;
        case Start::LowerLeft:
          EXPECT_TRUE(u < 0.2f && v < 0.2f) << u << ", " << v;
          break;
        case Start::Dot:
          break;
      }
      Vec2 first = p[std::min<size_t>(2, p.size() - 1)] - p[0];
      first = first * (1 / first.length());
      EXPECT_GT(first.x * t.heading.x + first.y * t.heading.y, 0.6f)
          << "first moves (" << first.x << ", " << first.y << ")";
      // Signed area of the open stroke closed by its chord: positive counter-clockwise.
      float area = 0;
      for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
      }
      area /= 2;
      if (t.turn == Turn::Ccw) {
        EXPECT_GT(area, 0.02f);
      } else if (t.turn == Turn::Cw) {
        EXPECT_LT(area, -0.02f);
      }
    }
  }
}

TEST_F(StrokeGuideTest, StrokesTogetherCoverTheLetter) {
  for (const auto& l : letters()) {
    SCOPED_TRACE(l.name);
    Guide g = load(l.name);
    Ink ink = draw(text, g, kUnit);
    ASSERT_GT(ink.mask.width, 0);
    int inked = 0, covered = 0;
    for (int y = 0; y < ink.mask.height; ++y)
      for (int x = 0; x < ink.mask.width; ++x) {
        if (!ink.at(x, y)) continue;
        ++inked;
        Vec2 q{(static_cast<float>(x) + 0.5f) / ink.unit, (ink.baseline - static_cast<float>(y) - 0.5f) / ink.unit};
        bool hit = false;
        for (const Stroke& s : g.strokes)
          for (size_t i = 0; !hit && i < s.size(); ++i)
            hit = distanceToSegment(q, s[i], s[i + 1 < s.size() ? i + 1 : i]) < 0.16f;
        covered += hit;
      }
    EXPECT_GT(static_cast<double>(covered) / inked, 0.95) << covered << " of " << inked << " ink pixels";
  }
}

// The two dots of ü are written left to right; the dot of i and j after its stroke, above it.
TEST_F(StrokeGuideTest, DotsComeAfterTheirStrokesLeftToRight) {
  Guide v = load("v");
  ASSERT_EQ(v.strokes.size(), 4u);
  EXPECT_LT(v.strokes[2][0].x, v.strokes[3][0].x);
  for (const char* name : {"i", "j"}) {
    Guide g = load(name);
    ASSERT_EQ(g.strokes.size(), 2u) << name;
    EXPECT_GT(g.strokes[1][0].y, g.strokes[0][0].y) << name;
  }
  // ˇ goes down to its lowest point and back up to the right.
  Guide t3 = load("tone3");
  ASSERT_EQ(t3.strokes.size(), 1u);
  const Stroke& s = t3.strokes[0];
  size_t low = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].y < s[low].y) low = i;
  EXPECT_GT(low, 0u);
  EXPECT_LT(low, s.size() - 1);
  EXPECT_GT(s.back().x, s.front().x);
  EXPECT_GT(s.back().y, s[low].y + 0.2f);
}

}  // namespace
