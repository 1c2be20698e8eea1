// Texts in the letters font: Andika through the text rasterizer and the software renderer, the
// default font for what Andika lacks, and the stroke guides lying on the letters as drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "UiScene.h"
#include "engine/EngineTypes.h"
#include "engine/core/SceneBuilder.h"
#include "engine/render/TextRasterizer.h"
#include "engine/resources/Template.h"

namespace engine {
namespace {

constexpr auto kLetters = TextRasterizer::kLettersFont;

std::vector<uint8_t> alphaOf(const raster::Mask* m) { return m ? m->alpha : std::vector<uint8_t>{}; }

TEST(Font, LettersTextsUseAndikaAndFallBackWhereItHasNoGlyph) {
  TextRasterizer text, andika(TextRasterizer::lettersFontFile(), 0);
  struct Case {
    const char* text;
    bool inAndika;
  };
  for (Case c : {Case{"a", true}, {"g", true}, {"ǎ ü ǜ", true}, {"ˉˊˇˋ", true}, {"阿", false}, {"a 阿", false}}) {
    SCOPED_TRACE(c.text);
    auto letters = alphaOf(text.render(c.text, 64, 0, 0, kLetters));
    ASSERT_FALSE(letters.empty());
    auto expected = c.inAndika ? alphaOf(andika.render(c.text, 64)) : alphaOf(text.render(c.text, 64));
    EXPECT_EQ(letters, expected);
    EXPECT_NE(letters, alphaOf(c.inAndika ? text.render(c.text, 64) : andika.render(c.text, 64)));
  }
  // A name the engine does not know draws in the default font.
  EXPECT_EQ(alphaOf(text.render("a", 64, 0, 0, "serif")), alphaOf(text.render("a", 64)));
  EXPECT_GT(text.baseline(64, kLetters), 0);
}

struct Guide {
  float emPerUnit = 0;
  std::vector<std::vector<Vec2>> strokes;
};

Guide guide(const std::string& name) {
  std::ifstream in(std::string(PINYIN_ASSETS_DIR) + "/builtin/strokes/" + name + ".json");
  auto j = nlohmann::json::parse(in, nullptr, false);
  Guide g;
  if (j.is_discarded()) return g;
  g.emPerUnit = j.value("emPerUnit", 0.0f);
  for (auto& s : j["strokes"]) {
    g.strokes.emplace_back();
    for (auto& p : s) g.strokes.back().push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return g;
}

// A Text naming the letters font, drawn by the software renderer at the guide's size: the guide
// points of a, g and ü fall on the ink; the same texts in the default font (a two-storey a) miss.
TEST(Font, SceneTextInTheLettersFontCarriesItsStrokeGuide) {
  const std::vector<std::pair<std::string, std::string>> letters{{"a", "a"}, {"g", "g"}, {"v", "ü"}};
  const float unit = 150;  // reference pixels per x-height
  for (const char* font : {"letters", ""}) {
    SCOPED_TRACE(font);
    test::UiScene s;
    SceneObject& canvas = s.canvas("Canvas")->object();
    s.panel(canvas, "Back", {0, 0, 1920, 1080}, {1, 1, 1, 1});
    std::vector<std::pair<Vec2, const Guide*>> origins;  // reference point of each letter's baseline-left
    std::vector<Guide> guides;
    for (auto& [name, text] : letters) guides.push_back(guide(name));
    SoftwareRenderer r;
    const int baseline = r.text().baseline(static_cast<int>(std::lround(unit * guides[0].emPerUnit)), kLetters);
    for (size_t i = 0; i < letters.size(); ++i) {
      ASSERT_GT(guides[i].emPerUnit, 0) << letters[i].first;
      int size = static_cast<int>(std::lround(unit * guides[i].emPerUnit));
      Rect box{200 + 500 * static_cast<float>(i), 200, 400, 700};
      Text* t = s.label(canvas, "L" + letters[i].first, box, letters[i].second, {0, 0, 0, 1}, size);
      t->alignment = 0;  // upper left: the mask's top row at the box's top
      t->font = font;
      origins.push_back({{box.x, box.y + box.height - static_cast<float>(baseline)}, &guides[i]});
    }
    s.world.step(1.0 / 64);
    r.render(s.world, 1920, 1080);
    int points = 0, onInk = 0;
    for (auto& [origin, g] : origins)
      for (auto& stroke : g->strokes)
        for (Vec2 p : stroke) {
          Vec2 at = origin + p * (static_cast<float>(std::lround(unit * g->emPerUnit)) / g->emPerUnit);
          bool ink = false;
          for (int dy = -6; dy <= 6 && !ink; dy += 3)
            for (int dx = -6; dx <= 6 && !ink; dx += 3)
              ink = test::pixelAt(r, at + Vec2{1.0f * dx, 1.0f * dy})[0] < 128;
          ++points;
          onInk += ink;
        }
    if (std::string(font) == "letters")
      EXPECT_EQ(onInk, points);
    else
      EXPECT_LT(onInk, points * 9 / 10) << "the default font's letters should not carry the guides";
  }
}

// Scene files name the font by the "font" field.
TEST(Font, TextFontFieldLoadsFromSceneJson) {
  test::UiScene s;
  registerEngineTypes(s.world.registry());
  Template tree;
  tree.root =
      nlohmann::json::parse(R"({"name": "T", "components": [{"type": "Text", "text": "a", "font": "letters"}]})");
  SceneBuilder builder(s.world, nullptr);
  auto o = builder.buildTemplate(tree);
  ASSERT_NE(o, nullptr);
  auto* t = o->getComponent<Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->font, "letters");
}

// Faces and masks are bounded: many sizes and texts keep at most the faces and bytes allowed, the
// least recently used going first, and a text drawn again after eviction comes out the same.
TEST(Font, FacesAndMasksStayWithinTheirBounds) {
  constexpr size_t kBytes = 64 << 10, kFaces = 3;
  TextRasterizer text(TextRasterizer::defaultFontFile(), TextRasterizer::kDefaultFace, kBytes, kFaces);
  const raster::Mask* first = text.render("ba", 40);
  ASSERT_NE(first, nullptr);
  const raster::Mask before = *first;
  for (int size = 20; size < 60; size += 4) {
    for (const char* word : {"ma", "po", "de", "ni", "lü", "好"})
      ASSERT_NE(text.render(word, size, 0, 0, size % 8 ? "" : TextRasterizer::kLettersFont), nullptr);
    EXPECT_LE(text.openFonts(), kFaces) << size;
    EXPECT_LE(text.cachedMaskBytes(), kBytes) << size;
  }
  const raster::Mask* again = text.render("ba", 40);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, before.width);
  EXPECT_EQ(again->alpha, before.alpha);
}

}  // namespace
}  // namespace engine
