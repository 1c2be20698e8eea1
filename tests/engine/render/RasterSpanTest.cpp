// The row-by-row fast paths draw what the per-pixel rules draw: upright rounded rectangles (the
// distance rule), unscaled text masks and pictures scaled once, over a destination that varies
// from pixel to pixel (colour and alpha).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/Raster.h"

namespace engine::test {
namespace {

PixelImage patterned(int w, int h) {
  PixelImage p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* d = p.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      d[0] = static_cast<uint8_t>(x * 7 + y);
      d[1] = static_cast<uint8_t>(y * 5);
      d[2] = static_cast<uint8_t>(255 - x * 3);
      d[3] = static_cast<uint8_t>((x + y) % 3 ? 255 : x * 11);
    }
  return p;
}

int worstDifference(const PixelImage& a, const PixelImage& b) {
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  return worst;
}

}  // namespace

TEST(RasterSpans, UprightRoundedRectanglesMatchThePerPixelRule) {
  struct Case {
    raster::Quad q;
    float radius;
    Color color;
  } cases[] = {
      {{{10.3f, 7.6f}, {180.4f, 0}, {0, 90.2f}}, 28, {0.9f, 0.4f, 0.1f, 1}},
      {{{-20, -15}, {300, 0}, {0, 250}}, 40, {0.2f, 0.6f, 0.9f, 0.6f}},  // clipped, translucent
      {{{50.5f, 40.5f}, {3.2f, 0}, {0, 60}}, 10, {1, 1, 1, 1}},          // thinner than its radius
      {{{5, 5}, {100, 0}, {0, 40}}, 0.3f, {0, 0, 0, 1}},                 // almost square corners
      {{{30, 20}, {120, 0}, {0, 120}}, 0, {0.5f, 0.5f, 0.5f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q.origin.x);
    PixelImage fast = patterned(240, 160), slow = fast;
    raster::fillQuad(fast, c.q, c.color, c.radius);
    raster::Quad tilted = c.q;
    tilted.ex.y = 1e-6f;  // not upright: every pixel by its distance
    raster::fillQuad(slow, tilted, c.color, c.radius);
    EXPECT_LE(worstDifference(fast, slow), 1);
  }
}

TEST(RasterSpans, UnscaledTextMasksMatchThePerPixelRule) {
  raster::Mask mask;
  mask.width = 37;  // odd: the last column of each row is on its own
  mask.height = 21;
  for (int i = 0; i < mask.width * mask.height; ++i)
    mask.alpha.push_back(static_cast<uint8_t>(i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : (i * 37) % 256));
  struct Case {
    Vec2 origin;
    Color color;
    raster::Box clip;
  } cases[] = {
      {{10, 12}, {1, 1, 1, 1}, {}},
      {{-5, 3}, {0.9f, 0.2f, 0.4f, 0.7f}, {}},          // off the left edge, translucent
      {{20, 30}, {0.1f, 0.5f, 1, 1}, {23, 0, 48, 44}},  // clipped on both sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin.x);
    PixelImage fast = patterned(64, 48), slow = fast;
    const Vec2 ex{static_cast<float>(mask.width), 0}, ey{0, static_cast<float>(mask.height)};
    raster::drawMask(fast, {c.origin, ex, ey}, mask, c.color, c.clip);
    raster::drawMask(slow, {c.origin, {ex.x, 1e-6f}, ey}, mask, c.color, c.clip);  // sampled pixel by pixel
    EXPECT_LE(worstDifference(fast, slow), 1);
  }
}

TEST(RasterSpans, ScaledPicturesMatchTheDirectDraw) {
  PixelImage src = patterned(23, 17);
  for (size_t i = 3; i < src.rgba.size(); i += 4 * 5) src.rgba[i] = 0;  // some transparent texels
  struct Case {
    Vec2 origin, extent;
    Color tint;
    bool bilinear;
  } cases[] = {
      {{4, 6}, {23, 17}, {1, 1, 1, 1}, false},
      {{3, 2}, {51, 40}, {1, 1, 1, 1}, true},
      {{5, 1}, {37, 29}, {0.8f, 0.5f, 1, 0.6f}, true},  // tinted, translucent
      {{2, 3}, {45, 33}, {1, 1, 1, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent.x);
    PixelImage scaled = patterned(64, 48), direct = scaled;
    const Rect whole{0, 0, 23, 17};
    raster::ScaledPicture picture;
    raster::scalePicture(src, whole, {0, 0}, c.extent, c.bilinear, picture);
    raster::drawScaled(scaled, picture, static_cast<int>(c.origin.x), static_cast<int>(c.origin.y), c.tint);
    raster::drawImage(direct, {c.origin, {c.extent.x, 0}, {0, c.extent.y}}, src, whole, c.tint, c.bilinear);
    EXPECT_LE(worstDifference(scaled, direct), 3);
  }
}

}  // namespace engine::test
