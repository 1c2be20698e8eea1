#pragma once
// Drawing primitives on a PixelImage: source-over blending of straight-alpha colours.
// Output space is pixels, x right, y down (rows top to bottom).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"

namespace engine::raster {

// A parallelogram: origin is the top-left corner, ex runs along the top edge, ey down the left edge.
struct Quad {
  Vec2 origin;
  Vec2 ex;
  Vec2 ey;
};

// One alpha byte per pixel, rows top to bottom.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

void clear(PixelImage& dst, Color color);
// Opaque colour over a pixel rectangle (clipped).
void fillRect(PixelImage& dst, int x, int y, int w, int h, Color color);
// Fills the quad, edges anti-aliased, corners rounded with radius pixels.
void fillQuad(PixelImage& dst, const Quad& q, Color color, float radius = 0);
// Draws src's sub-rectangle (pixels, y from the top row) stretched over the quad, times tint.
void drawImage(PixelImage& dst, const Quad& q, const PixelImage& src, Rect srcRect, Color tint, bool bilinear);
// Draws the mask stretched over the quad in colour (nearest sample).
void drawMask(PixelImage& dst, const Quad& q, const Mask& mask, Color color);

}  // namespace engine::raster
