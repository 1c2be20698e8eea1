#pragma once
// Drawing primitives on a PixelImage: source-over blending of straight-alpha colours.
// Output space is pixels, x right, y down (rows top to bottom).
#include <climits>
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

// Pixel columns [x0, x1) and rows [y0, y1). As a clip, drawing touches only pixels inside it
// (and inside the image); the default lets everything through.
struct Box {
  int x0 = INT_MIN / 2, y0 = INT_MIN / 2, x1 = INT_MAX / 2, y1 = INT_MAX / 2;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const Box&) const = default;
};
Box intersect(Box a, Box b);
Box unite(Box a, Box b);  // the box around both; an empty one adds nothing
bool overlaps(Box a, Box b);
bool contains(Box outer, Box inner);
// The pixels a quad can touch: its bounds grown by pad.
Box boundsOf(const Quad& q, float pad);

void clear(PixelImage& dst, Color color, Box clip = {});
// Opaque colour over a pixel rectangle (clipped).
void fillRect(PixelImage& dst, int x, int y, int w, int h, Color color, Box clip = {});
// Fills the quad, edges anti-aliased, corners rounded with radius pixels.
void fillQuad(PixelImage& dst, const Quad& q, Color color, float radius = 0, Box clip = {});
// Draws src's sub-rectangle (pixels, y from the top row) stretched over the quad, times tint.
void drawImage(PixelImage& dst, const Quad& q, const PixelImage& src, Rect srcRect, Color tint, bool bilinear,
               Box clip = {});
// Draws the mask stretched over the quad in colour (nearest sample).
void drawMask(PixelImage& dst, const Quad& q, const Mask& mask, Color color, Box clip = {});

// A picture resampled once to the pixels an upright draw covers, premultiplied, its rows cut
// into runs of opaque and of translucent pixels (transparent ones are left out), so drawing it
// again is a copy of rows.
struct ScaledPicture {
  struct Run {
    int start = 0, length = 0;
    bool opaque = false;
  };
  int x = 0, y = 0;  // first column and row, from the whole pixel at the draw's origin
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;      // premultiplied, width * height * 4
  std::vector<Run> runs;          // row after row
  std::vector<uint32_t> rowRuns;  // row r's runs are [rowRuns[r], rowRuns[r + 1])
  bool opaque = false;            // every pixel of the box is opaque
  size_t bytes() const { return rgba.size() + runs.size() * sizeof(Run) + rowRuns.size() * 4; }
};
// The upright draw of src's sub-rectangle over extent pixels (negative mirrors) from an origin
// at frac (each 0 <= f < 1) inside its pixel, as drawImage samples it.
void scalePicture(const PixelImage& src, Rect srcRect, Vec2 frac, Vec2 extent, bool bilinear, ScaledPicture& out);
// Draws a scaled picture whose origin's whole pixel is (ox, oy), times tint.
void drawScaled(PixelImage& dst, const ScaledPicture& picture, int ox, int oy, Color tint, Box clip = {});

}  // namespace engine::raster
