// Upright rounded rectangles fill their inside by rows; the result is the per-pixel distance rule's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Raster.h"

namespace engine::test {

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
    PixelImage fast, slow;
    for (PixelImage* p : {&fast, &slow}) {
      p->width = 240;
      p->height = 160;
      p->rgba.assign(240 * 160 * 4, 0);
      raster::clear(*p, {0.1f, 0.8f, 0.3f, 1});
    }
    raster::fillQuad(fast, c.q, c.color, c.radius);
    raster::Quad tilted = c.q;
    tilted.ex.y = 1e-6f;  // not upright: every pixel by its distance
    raster::fillQuad(slow, tilted, c.color, c.radius);
    int worst = 0;
    for (size_t i = 0; i < fast.rgba.size(); ++i) worst = std::max(worst, std::abs(fast.rgba[i] - slow.rgba[i]));
    EXPECT_LE(worst, 1);
  }
}

}  // namespace engine::test
