#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};

bool inked(const RenderTexture& t, int x, int y) { return t.pixel(x, y).a > 0.99f; }
bool bare(const RenderTexture& t, int x, int y) { return t.pixel(x, y).a == 0; }

void stroke(RenderTexture& t, Material& brush, Vec2 from, Vec2 to) {
  brush.setVector("_LastUV", {from.x, from.y, 0, 0});
  brush.setVector("_UV", {to.x, to.y, 0, 0});
  blit(&t, t, brush);
}

TEST(Brush, PaintsRoundEndedSegmentsInColourAndSize) {
  auto t = RenderTexture::create();
  ASSERT_EQ(t->width(), 512);
  ASSERT_EQ(t->height(), 512);
  auto brush = Material::brush();
  brush->setColor("_Color", kRed);
  brush->setFloat("_Size", 20);
  // u 0.25..0.75 at v 0.5: pixels x 128..384 on row 256, 10 pixels either side.
  stroke(*t, *brush, {0.25f, 0.5f}, {0.75f, 0.5f});
  struct Case {
    int x, y;
    bool painted;
  } cases[] = {
      {256, 256, true},  {256, 247, true},  {256, 243, false}, {256, 268, false},  // the body, 20 across
      {121, 256, true},  {123, 250, true},  {120, 248, false},                     // the round start
      {391, 256, true},  {389, 262, true},  {392, 264, false},                     // the round end
      {100, 256, false}, {420, 256, false},
  };
  for (const Case& k : cases) {
    if (k.painted)
      EXPECT_TRUE(inked(*t, k.x, k.y)) << k.x << "," << k.y;
    else
      EXPECT_TRUE(bare(*t, k.x, k.y)) << k.x << "," << k.y;
  }
  EXPECT_EQ(t->pixel(256, 256), kRed);
  Color edge = t->pixel(120, 249);  // the anti-aliased rim keeps the colour, with less cover
  EXPECT_GT(edge.a, 0);
  EXPECT_LT(edge.a, 1);
  EXPECT_EQ(edge.r, 1);

  // v counts from the bottom; a bigger size paints wider; a new colour paints over.
  brush->setColor("_Color", {0, 0, 1, 1});
  brush->setFloat("_Size", 60);
  stroke(*t, *brush, {0.5f, 0.9f}, {0.5f, 0.9f});  // a dot at row 51
  EXPECT_TRUE(inked(*t, 256, 51 - 28));
  EXPECT_TRUE(bare(*t, 256, 51 - 32));
  EXPECT_EQ(t->pixel(256, 51), (Color{0, 0, 1, 1}));
  stroke(*t, *brush, {0.5f, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(t->pixel(256, 256), (Color{0, 0, 1, 1}));

  // Half-transparent ink over the painting mixes with it.
  brush->setColor("_Color", {1, 1, 1, 0.5f});
  stroke(*t, *brush, {0.5f, 0.5f}, {0.5f, 0.5f});
  Color mixed = t->pixel(256, 256);
  EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
  EXPECT_NEAR(mixed.b, 1.0f, 0.01f);
  EXPECT_EQ(mixed.a, 1);

  // Clearing empties every pixel; a released texture ignores paint.
  blit(nullptr, *t, *Material::clearing());
  for (int y = 0; y < 512; y += 7)
    for (int x = 0; x < 512; x += 7) ASSERT_TRUE(bare(*t, x, y)) << x << "," << y;
  t->release();
  stroke(*t, *brush, {0.5f, 0.5f}, {0.6f, 0.5f});
  EXPECT_FALSE(t->created());
}

TEST(Brush, StrokesShowThroughAnImage) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Image* board = s.panel(c->object(), "Board", {0, 0, 1920, 1080}, {1, 1, 1, 1});
  auto t = RenderTexture::create();
  board->sprite = t->sprite();
  SoftwareRenderer r;
  auto draw = [&](Vec2 ref) {
    r.render(s.world, 1920, 1080);
    Vec2 p = r.viewport().toPixels(ref);
    const uint8_t* d = r.frame().rgba.data() + (static_cast<size_t>(p.y) * 1920 + static_cast<size_t>(p.x)) * 4;
    return Color{d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, 1};
  };
  Color empty = draw({480, 270});
  auto brush = Material::brush();
  brush->setColor("_Color", kRed);
  brush->setFloat("_Size", 30);
  stroke(*t, *brush, {0.2f, 0.25f}, {0.3f, 0.25f});  // the image's lower left quarter
  Color ink = draw({480, 270});
  EXPECT_GT(ink.r, 0.95f);
  EXPECT_LT(ink.g + ink.b, 0.05f);
  EXPECT_EQ(draw({480, 810}), empty);
  EXPECT_EQ(draw({1440, 270}), empty);
}

}  // namespace
}  // namespace engine
