/*
 * Renders small scenes in memory with SoftwareRenderer and checks the pixels at points given in
 * the 1920 x 1080 reference space, where y runs up. The helpers turn colours into bytes, compare
 * them within a tolerance and count the pixels of a colour inside a rectangle, which lets text be
 * tested without fixing exact glyph shapes. Several tests change components between renders, so
 * their later checks build on the state left by the earlier ones. TextRasterizer is also driven
 * directly, and the last tests cover overlays, which are drawn over the scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"

namespace engine {
namespace {

using test::pixelAt;
using test::Rgba;

// Alpha is fixed at 255 whatever c.a holds, because the finished frame is compared as opaque.
// Channels are rounded, so 0.1 becomes 25.5 and then 26.
Rgba rgba(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// The tolerance applies to each channel by itself, alpha included, not to the sum of the
// differences.
bool near(Rgba a, Rgba b, int tol = 2) {
  for (size_t i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tol) return false;
  return true;
}

// Pixels within the reference rectangle close to colour.
int countColour(const SoftwareRenderer& r, Rect ref, Color c, int tol = 40) {
  // Pixel rows run down while reference y runs up, so the rectangle's top-left corner gives the
  // smallest pixel coordinates and its bottom-right corner the largest.
  Vec2 a = r.viewport().toPixels({ref.x, ref.y + ref.height}), b = r.viewport().toPixels({ref.x + ref.width, ref.y});
  const PixelImage& f = r.frame();
  int n = 0;
  // Both ends are truncated and the last is left out, so adjoining rectangles never count the same
  // pixel twice. Nothing is clamped: the rectangle must lie inside the frame.
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      const uint8_t* d =
          f.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)) * 4;
      if (near({d[0], d[1], d[2], d[3]}, rgba(c), tol)) ++n;
    }
  return n;
}

constexpr Color kBack{0.1f, 0.1f, 0.1f, 1};
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST(SoftwareRenderer, PanelAndLabelOnTheScaledCanvas) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  s.panel(c->object(), "Panel", {100, 100, 400, 200}, kRed);
  Rect labelRect{1000, 500, 600, 200};
  s.label(c->object(), "Label", labelRect, "拼音 ǎ", kWhite, 80);
  SoftwareRenderer r;
  // 1000 x 540: scale 0.5, letterboxed by 20 pixels left and right.
  const PixelImage& f = r.render(s.world, 1000, 540);
  ASSERT_TRUE(f.valid());
  EXPECT_EQ(r.viewport().scale, 0.5f);
  EXPECT_EQ(r.viewport().x, 20.0f);

  EXPECT_TRUE(near(pixelAt(r, {300, 200}), rgba(kRed)));
  // Two reference units in from the corner is one output pixel at scale 0.5, which the rounding
  // still leaves uncovered.
  EXPECT_TRUE(near(pixelAt(r, {102, 102}), rgba(kBack))) << "corners are rounded";
  EXPECT_TRUE(near(pixelAt(r, {90, 200}), rgba(kBack)));
  EXPECT_TRUE(near(pixelAt(r, {300, 310}), rgba(kBack)));
  // Row 270, column 5 lies in the 20 pixel bar at the left. The bar is pure black, unlike the
  // canvas background of 26.
  const uint8_t* bar = f.rgba.data() + (270 * 1000 + 5) * 4;
  EXPECT_EQ((Rgba{bar[0], bar[1], bar[2], bar[3]}), (Rgba{0, 0, 0, 255})) << "letterbox";

  EXPECT_GT(countColour(r, labelRect, kWhite), 100) << "text drawn inside its rectangle";
  EXPECT_EQ(countColour(r, {0, 0, 1920, 1080}, kWhite), countColour(r, labelRect, kWhite)) << "and nowhere else";
  // Centred (alignment 4): the middle third of the rectangle holds the ink, the outer sixths none.
  EXPECT_EQ(countColour(r, {labelRect.x, labelRect.y, 40, labelRect.height}, kWhite), 0);
  // With y running up, y + 160 to y + 200 is the top strip of the label.
  EXPECT_EQ(countColour(r, {labelRect.x, labelRect.y + 160, labelRect.width, 40}, kWhite), 0);

  // Copied because f is a reference and the second render may rewrite what it refers to; the check
  // could then compare the frame with itself.
  PixelImage first = f;
  EXPECT_EQ(r.render(s.world, 1000, 540).rgba, first.rgba) << "deterministic";
}

TEST(SoftwareRenderer, TextAlignmentPlacesInkInTheMatchingCell) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Rect box{300, 300, 900, 450};
  Text* t = s.label(c->object(), "Label", box, "ü", kWhite, 60);
  SoftwareRenderer r;
  for (int a = 0; a < 9; ++a) {
    t->alignment = a;
    r.render(s.world, 960, 540);
    int col = a % 3, row = a / 3;
    // Alignments count row by row from the top left, while reference y runs up, hence 2 - row.
    // Alignment 5 gives column 2, row 1: a 300 x 150 cell at x 300 + 2 x 300 = 900, y 300 + 150 =
    // 450.
    Rect cell{box.x + col * box.width / 3, box.y + (2 - row) * box.height / 3, box.width / 3, box.height / 3};
    // Equal counts mean that no ink lies outside the cell; the minimum of 20 keeps an empty
    // drawing from passing as 0 = 0.
    int inCell = countColour(r, cell, kWhite), all = countColour(r, box, kWhite);
    EXPECT_GT(inCell, 20) << "alignment " << a;
    EXPECT_EQ(inCell, all) << "alignment " << a;
  }
}

TEST(SoftwareRenderer, CanvasesDrawInSortingOrderThenSceneOrder) {
  struct Case {
    int first, second;
    Color expected;
  } cases[] = {{1, 0, kBlue}, {0, 1, kGreen}, {0, 0, kGreen}, {-5, -7, kBlue}};
  // Both panels cover the same rectangle, so the colour seen is that of the canvas drawn last. The
  // higher order wins, below zero too (-5 over -7), and on a tie the canvas created later does.
  for (const Case& k : cases) {
    test::UiScene s;
    s.panel(s.canvas("A", k.first)->object(), "P", {500, 300, 400, 400}, kBlue);
    s.panel(s.canvas("B", k.second)->object(), "P", {500, 300, 400, 400}, kGreen);
    SoftwareRenderer r;
    r.render(s.world, 960, 540);
    EXPECT_TRUE(near(pixelAt(r, {700, 500}), rgba(k.expected))) << k.first << " vs " << k.second;
  }
}

TEST(SoftwareRenderer, HierarchyOrderAndVisibility) {
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Image* parent = s.panel(c->object(), "Parent", {100, 100, 800, 800}, kRed);
  // The child's rectangle counts from its parent's corner, so it spans 300 to 500 and (400, 400)
  // is its middle.
  Image* child = s.panel(parent->object(), "Child", {200, 200, 200, 200}, kGreen);
  Image* later = s.panel(c->object(), "Later", {1000, 100, 300, 300}, kBlue);
  SoftwareRenderer r;
  r.render(s.world, 960, 540);
  EXPECT_TRUE(near(pixelAt(r, {400, 400}), rgba(kGreen))) << "children over parents";
  EXPECT_TRUE(near(pixelAt(r, {1100, 200}), rgba(kBlue)));

  child->object().setActive(false);
  later->setEnabled(false);
  r.render(s.world, 960, 540);
  EXPECT_TRUE(near(pixelAt(r, {400, 400}), rgba(kRed))) << "inactive object hidden";
  EXPECT_TRUE(near(pixelAt(r, {1100, 200}), rgba(kBack))) << "disabled graphic hidden";

  c->setEnabled(false);
  r.render(s.world, 960, 540);
  EXPECT_TRUE(near(pixelAt(r, {400, 400}), rgba(kBack))) << "disabled canvas hides its content";

  // Enabled again so that the canvas no longer hides anything and the last check concerns only the
  // object without one.
  c->setEnabled(true);
  SceneObject* loose = s.world.createObject("NoCanvas");
  s.panel(*loose, "P", {1500, 700, 200, 200}, kBlue);
  r.render(s.world, 960, 540);
  EXPECT_TRUE(near(pixelAt(r, {1600, 800}), rgba(kBack))) << "graphics need a canvas";
}

TEST(SoftwareRenderer, FillAmountCutsFilledImagesFromTheLeft) {
  auto texture = std::make_shared<Texture>();
  texture->image = {2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};  // red | blue
  struct Case {
    int imageType;
    float fill;
    bool withSprite;
    bool at10, at40, at60, at90;
  } cases[] = {
      {Image::Filled, 0.25f, false, true, false, false, false},
      {Image::Filled, 0.75f, false, true, true, true, false},
      {Image::Simple, 0.25f, false, true, true, true, true},
      {Image::Filled, 0.0f, false, false, false, false, false},
      {Image::Filled, 0.5f, true, true, true, false, false},
  };
  for (const Case& k : cases) {
    test::UiScene s;
    // The bar spans the full width, so a fill amount is also a fraction of the canvas: 0.25 cuts
    // at x 480, between the samples at 192 and 768.
    Image* img = s.panel(s.canvas("Canvas")->object(), "Bar", {0, 400, 1920, 200}, kGreen);
    img->imageType = k.imageType;
    img->setFillAmount(k.fill);
    if (k.withSprite) img->sprite = Sprite::fromTexture(texture);
    // A white tint leaves the sprite's own colours unchanged.
    img->color = k.withSprite ? kWhite : kGreen;
    SoftwareRenderer r(SoftwareRenderer::Options{.bilinear = false});
    r.render(s.world, 960, 540);
    bool drawn[4];
    float xs[4] = {0.1f, 0.4f, 0.6f, 0.9f};
    for (int i = 0; i < 4; ++i) drawn[i] = !near(pixelAt(r, {1920 * xs[i], 500}), rgba(kBack));
    EXPECT_EQ(drawn[0], k.at10) << k.fill;
    EXPECT_EQ(drawn[1], k.at40) << k.fill;
    EXPECT_EQ(drawn[2], k.at60) << k.fill;
    EXPECT_EQ(drawn[3], k.at90) << k.fill;
    if (k.withSprite) {
      EXPECT_TRUE(near(pixelAt(r, {1920 * 0.1f, 500}), rgba(kRed))) << "sprite keeps its mapping";
    }
  }
}

TEST(SoftwareRenderer, SpriteOrientationTintAndAspect) {
  // 2 x 2: top row red, green; bottom row blue, white.
  auto texture = std::make_shared<Texture>();
  texture->image = {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  test::UiScene s;
  Image* img = s.panel(s.canvas("Canvas")->object(), "Sprite", {400, 200, 800, 600}, kWhite);
  img->sprite = Sprite::fromTexture(texture);
  SoftwareRenderer r(SoftwareRenderer::Options{.bilinear = false});
  r.render(s.world, 960, 540);
  // The box spans x 400 to 1200 and y 200 to 800, so each of the four points lies in the quarter
  // of one texel. The texture's first row appears at the top, at the higher y.
  EXPECT_TRUE(near(pixelAt(r, {500, 700}), rgba(kRed)));
  EXPECT_TRUE(near(pixelAt(r, {1100, 700}), rgba(kGreen)));
  EXPECT_TRUE(near(pixelAt(r, {500, 300}), rgba(kBlue)));
  EXPECT_TRUE(near(pixelAt(r, {1100, 300}), rgba(kWhite)));

  // Half of 255 plus half of the background's 26 is 140.5, hence 141.
  img->color = {1, 1, 1, 0.5f};
  r.render(s.world, 960, 540);
  Rgba blended = pixelAt(r, {1100, 300});
  EXPECT_TRUE(near(blended, {141, 141, 141, 255}, 3)) << "half-transparent white over the background";

  img->color = kWhite;
  img->preserveAspect = true;  // a square sprite in a 800 x 600 box: 600 x 600, centred
  r.render(s.world, 960, 540);
  // The fitted sprite spans x 500 to 1100, so 450 is inside the box but outside the picture.
  EXPECT_TRUE(near(pixelAt(r, {450, 500}), rgba(kBack)));
  EXPECT_TRUE(near(pixelAt(r, {550, 700}), rgba(kRed)));

  SoftwareRenderer smooth;
  smooth.render(s.world, 960, 540);
  // All four texels meet at the centre of the box, so filtering gives a grey of about 128.
  Rgba mid = pixelAt(smooth, {800, 500});
  EXPECT_FALSE(near(mid, rgba(kRed), 30) || near(mid, rgba(kWhite), 30)) << "bilinear blends at the middle";
}

// Every character must have a real glyph: non-blank and not the font's missing-glyph box.
TEST(SoftwareRenderer, HanziAndToneMarkedLettersHaveGlyphs) {
  TextRasterizer text;
  const raster::Mask* missing = text.render("\xf4\x8f\xbf\xbd", 64);  // U+10FFFD, not in the font
  ASSERT_NE(missing, nullptr);
  // Kept as a copy because the pointer belongs to the rasterizer, which goes on to render more
  // text.
  raster::Mask missingCopy = *missing;
  for (const char* s : {"拼", "音", "ǎ", "ü", "ǜ", "ō", "é", "ī"}) {
    const raster::Mask* m = text.render(s, 64);
    ASSERT_NE(m, nullptr) << s;
    int ink = 0;
    // Only pixels more than half covered count as ink, so faint edges do not add to it.
    for (uint8_t a : m->alpha) ink += a > 128;
    EXPECT_GT(ink, 30) << s;
    EXPECT_NE(m->alpha, missingCopy.alpha) << s << " drew the missing-glyph box";
  }
  EXPECT_EQ(text.openFonts(), 1u);
  // Text without anything to draw gives null instead of an empty mask, so callers must check the
  // result.
  EXPECT_EQ(text.render("", 64), nullptr);
  EXPECT_EQ(text.render("\n\n", 64), nullptr);
  // Only closed tags are removed, with their attributes; a "<" that is never closed stays as text.
  EXPECT_EQ(TextRasterizer::stripTags("<color=#ff0000>红</color><b>b</b> a<c"), "红b a<c");
}

TEST(SoftwareRenderer, OverlaysDrawOnTopUntilRemoved) {
  test::UiScene s;
  // The canvas has a high sorting order, to show that overlays come after the canvases whatever
  // their order.
  s.panel(s.canvas("Canvas", 100)->object(), "P", {0, 0, 1920, 1080}, kRed);
  SoftwareRenderer r;
  int id = r.addOverlay([](SoftwareRenderer& g) {
    g.fillPanel({800, 100, 320, 120}, kBlue, 20);
    g.drawText("好", {800, 100, 320, 120}, 60, 4, kWhite);
  });
  r.render(s.world, 960, 540);
  EXPECT_TRUE(near(pixelAt(r, {820, 160}), rgba(kBlue)));
  EXPECT_GT(countColour(r, {800, 100, 320, 120}, kWhite), 50);
  Vec2 size = r.measureText("好好", 60);
  // Two full-width characters at size 60 advance about 60 each, hence 120.
  EXPECT_NEAR(size.x, 120, 8);
  r.removeOverlay(id);
  r.render(s.world, 960, 540);
  EXPECT_TRUE(near(pixelAt(r, {820, 160}), rgba(kRed)));
}

// A one-shot overlay that removes itself and puts up its follower while it runs.
TEST(SoftwareRenderer, AnOverlayMayRemoveItselfAndAddAnotherWhileRunning) {
  test::UiScene s;
  s.panel(s.canvas("Canvas", 100)->object(), "P", {0, 0, 1920, 1080}, kRed);
  SoftwareRenderer r;
  std::vector<std::string> ran;
  // Declared ahead of the call because the lambda captures it by reference. The id is assigned
  // once addOverlay returns, and the lambda first runs later, in render.
  int once = 0;
  once = r.addOverlay([&](SoftwareRenderer& g) {
    ran.push_back("once");
    g.fillPanel({800, 100, 320, 120}, kBlue, 0);
    // The code after the removal still uses the captured r and ran, so the renderer must keep the
    // running callable alive until it returns.
    r.removeOverlay(once);
    r.addOverlay([&ran](SoftwareRenderer& g) {
      ran.push_back("follower");
      g.fillPanel({100, 100, 320, 120}, kWhite, 0);
    });
  });
  r.addOverlay([&ran](SoftwareRenderer&) { ran.push_back("last"); });
  r.render(s.world, 960, 540);
  // The follower joins the end of the list and still runs in the same frame, after the overlay
  // that was already waiting.
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "last", "follower"}));
  EXPECT_TRUE(near(pixelAt(r, {820, 160}), rgba(kBlue)));
  EXPECT_TRUE(near(pixelAt(r, {120, 160}), rgba(kWhite)));
  ran.clear();
  r.render(s.world, 960, 540);
  EXPECT_EQ(ran, (std::vector<std::string>{"last", "follower"}));
  EXPECT_TRUE(near(pixelAt(r, {820, 160}), rgba(kRed)));
}

}  // namespace
}  // namespace engine
