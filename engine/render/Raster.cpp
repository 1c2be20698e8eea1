/*
 * Draws filled shapes, pictures and coverage masks into an 8-bit RGBA image with straight alpha.
 * The quad draws take a short way when the quad is upright and otherwise go through scan, which
 * hands a callback each pixel's place within the quad. Pictures also have a two-step way:
 * scalePicture resamples one into premultiplied pixels plus runs of visible ones, and drawScaled
 * lays those rows down with no further sampling. Span helpers handle two pixels at a time and
 * finish an odd one alone with the same rounding.
 */
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::raster {
namespace {

// Clamps first, so the result is within 0..255; halves round up, as 0.5 gives 127.5 and then 128.
int to255(float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); }

// Source-over with straight alpha; sa is 0..255.
inline void blend(uint8_t* d, int r, int g, int b, int sa) {
  if (sa <= 0) return;
  if (sa >= 255) {
    d[0] = static_cast<uint8_t>(r);
    d[1] = static_cast<uint8_t>(g);
    d[2] = static_cast<uint8_t>(b);
    d[3] = 255;
    return;
  }
  int ia = 255 - sa;
  // Adding 127 before the division rounds to nearest: 200 at sa 128 over 100 is (25600 + 12700 +
  // 127) / 255 = 150. Colour is mixed by sa alone, as over an opaque pixel, whatever alpha the
  // destination holds.
  d[0] = static_cast<uint8_t>((r * sa + d[0] * ia + 127) / 255);
  d[1] = static_cast<uint8_t>((g * sa + d[1] * ia + 127) / 255);
  d[2] = static_cast<uint8_t>((b * sa + d[2] * ia + 127) / 255);
  // The source alpha plus what it lets through of the old one: 128 over 255 gives 128 + 127 = 255,
  // so an opaque destination stays opaque.
  d[3] = static_cast<uint8_t>(sa + (d[3] * ia + 127) / 255);
}

// Spans blended two pixels at a time in 16-bit vector lanes (GCC and Clang vector extensions;
// plain code where the target has no vectors). Every product and sum stays under 65536.
typedef uint8_t U8x8 __attribute__((vector_size(8)));
// Eight lanes hold the r, g, b, a of two neighbouring pixels, with room for products of two bytes.
typedef uint16_t U16x8 __attribute__((vector_size(16)));

inline U16x8 widen(const uint8_t* p) {
  U8x8 b;
  // The copy lets p have any alignment, which a direct vector load through a cast pointer would
  // not.
  std::memcpy(&b, p, 8);
  return __builtin_convertvector(b, U16x8);
}

inline void narrow(uint8_t* p, U16x8 v) {
  const U8x8 b = __builtin_convertvector(v, U8x8);
  std::memcpy(p, &b, 8);
}

// x / 255 rounded, lane by lane, for x <= 65280.
inline U16x8 div255(U16x8 x) {
  // Adding x / 256 back in turns a division by 256 into one by 255: 25500 becomes 25628, then
  // 25728, and the shift gives 100. The sums passed in by the span functions reach at most 255 *
  // 255 = 65025, which grows to 65407 here and still fits a lane.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Repeats each pixel's alpha over its own four lanes, so one multiplication weights all the
// channels of both pixels.
inline U16x8 alphas(U16x8 v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }

inline uint16_t div255(uint16_t x) {
  // Must round exactly as the vector form does; otherwise the odd last pixel of a span would
  // differ from its neighbours.
  x = static_cast<uint16_t>(x + 128);
  return static_cast<uint16_t>((x + (x >> 8)) >> 8);
}

// a * b / 255 rounded.
inline uint16_t mul255(uint16_t a, uint16_t b) { return div255(static_cast<uint16_t>(a * b)); }

// A constant colour over n pixels, as blend does it: k is colour times alpha per channel (alpha
// times 255 for the alpha channel), ia 255 minus alpha.
void overConstant(uint8_t* __restrict d, int n, const uint16_t k[4], uint16_t ia) {
  const U16x8 kv = {k[0], k[1], k[2], k[3], k[0], k[1], k[2], k[3]};
  int i = 0;
  // k and ia weigh to 255 together, so the sum never passes 255 * 255. For the alpha lane, 255 *
  // alpha / 255 gives back alpha exactly, which matches blend.
  for (uint8_t* p = d; i + 2 <= n; i += 2, p += 8) narrow(p, div255(kv + widen(p) * ia));
  for (uint8_t* p = d + static_cast<size_t>(i) * 4; i < n; ++i, p += 4)
    for (int j = 0; j < 4; ++j) p[j] = static_cast<uint8_t>(div255(static_cast<uint16_t>(k[j] + p[j] * ia)));
}

// Colour c (alpha channel 255) over n pixels, each with alpha m[x] * scale / 256, as blend does it.
void overCoverage(uint8_t* __restrict d, const uint8_t* __restrict m, int n, const uint8_t c[4], uint16_t scale) {
  const U16x8 cv = {c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]};
  int i = 0;
  for (uint8_t* p = d; i + 2 <= n; i += 2, p += 8) {
    // Glyph masks are largely empty, and a pair without coverage would come out unchanged anyway.
    if (!(m[i] | m[i + 1])) continue;
    // scale 256 keeps the coverage as it is, since 255 * 256 >> 8 = 255; scale 128 turns 255 into
    // 127.
    const auto a0 = static_cast<uint16_t>((m[i] * scale) >> 8), a1 = static_cast<uint16_t>((m[i + 1] * scale) >> 8);
    const U16x8 a = {a0, a0, a0, a0, a1, a1, a1, a1};
    narrow(p, div255(cv * a + widen(p) * (255 - a)));
  }
  for (uint8_t* p = d + static_cast<size_t>(i) * 4; i < n; ++i, p += 4) {
    const auto a = static_cast<uint16_t>((m[i] * scale) >> 8);
    for (int j = 0; j < 4; ++j) p[j] = static_cast<uint8_t>(div255(static_cast<uint16_t>(c[j] * a + p[j] * (255 - a))));
  }
}

// Premultiplied source over straight destination (colours mix as over an opaque one, as blend
// does); n pixels.
void overPremultiplied(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const U16x8 sv = widen(s + static_cast<size_t>(i) * 4);
    uint8_t* p = d + static_cast<size_t>(i) * 4;
    // Narrowing keeps only the low byte, so the sum must stay within 255. It does as long as no
    // source colour exceeds its alpha a: the second term is at most 255 - a. premultipliedSample
    // keeps that rule for the pictures drawn here.
    narrow(p, sv + div255(widen(p) * (255 - alphas(sv))));
  }
  if (i < n) {
    const uint8_t* q = s + static_cast<size_t>(i) * 4;
    uint8_t* p = d + static_cast<size_t>(i) * 4;
    const auto ia = static_cast<uint16_t>(255 - q[3]);
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(q[k] + mul255(p[k], ia));
  }
}

// The same with the source times a tint: m the colour and alpha factors (tint colour times
// alpha, and alpha; 0..256). Colours are cut, alpha rounded.
void overTinted(uint8_t* __restrict d, const uint8_t* __restrict s, int n, const uint16_t m[4]) {
  const U16x8 mv = {m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3]};
  const U16x8 round = {0, 0, 0, 128, 0, 0, 0, 128};
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    // The largest value is 255 * 256 + 128 = 65408, which fits a lane. Cutting the colours while
    // rounding alpha keeps each colour at or below its alpha, given colour factors no larger than
    // the alpha factor, so the sum below cannot wrap.
    const U16x8 t = (widen(s + static_cast<size_t>(i) * 4) * mv + round) >> 8;
    uint8_t* p = d + static_cast<size_t>(i) * 4;
    narrow(p, t + div255(widen(p) * (255 - alphas(t))));
  }
  if (i < n) {
    const uint8_t* q = s + static_cast<size_t>(i) * 4;
    uint8_t* p = d + static_cast<size_t>(i) * 4;
    const auto a = static_cast<uint16_t>((q[3] * m[3] + 128) >> 8), ia = static_cast<uint16_t>(255 - a);
    for (int k = 0; k < 3; ++k)
      p[k] = static_cast<uint8_t>(static_cast<uint16_t>((q[k] * m[k]) >> 8) + mul255(p[k], ia));
    p[3] = static_cast<uint8_t>(a + mul255(p[3], ia));
  }
}

// Calls fn(pixel, u, v) for every pixel centre in the quad's bounds grown by pad pixels;
// u runs 0..1 along ex, v 0..1 along ey.
template <typename Fn>
void scan(PixelImage& dst, const Quad& q, float pad, Box clip, Fn fn) {
  // Signed area of the quad. It is the divisor when a pixel offset is solved for u and v, so a
  // quad squeezed to almost nothing is refused rather than divided by.
  float det = q.ex.x * q.ey.y - q.ex.y * q.ey.x;
  if (!dst.valid() || std::abs(det) < 1e-6f) return;
  Vec2 c[4] = {q.origin, q.origin + q.ex, q.origin + q.ey, q.origin + q.ex + q.ey};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Bounds are cut to the image and to clip before any row pointer is formed, so fn is only given
  // pixels that may be written.
  int ix0 = std::max({0, clip.x0, static_cast<int>(std::floor(x0 - pad))});
  int iy0 = std::max({0, clip.y0, static_cast<int>(std::floor(y0 - pad))});
  int ix1 = std::min({dst.width, clip.x1, static_cast<int>(std::ceil(x1 + pad))});
  int iy1 = std::min({dst.height, clip.y1, static_cast<int>(std::ceil(y1 + pad))});
  float inv = 1.0f / det;
  for (int y = iy0; y < iy1; ++y) {
    uint8_t* row = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
    float py = y + 0.5f - q.origin.y;
    for (int x = ix0; x < ix1; ++x) {
      float px = x + 0.5f - q.origin.x;
      // Solves offset = u * ex + v * ey. With ex (4, 0), ey (0, 2) and offset (1, 1), det is 8, u
      // is 2 / 8 = 0.25 and v is 4 / 8 = 0.5. For turned quads the bounds also hold pixels outside
      // the shape, so fn must expect u and v beyond 0..1.
      float u = (px * q.ey.y - py * q.ey.x) * inv;
      float v = (q.ex.x * py - q.ex.y * px) * inv;
      fn(row + static_cast<size_t>(x) * 4, u, v);
    }
  }
}

}  // namespace

Box intersect(Box a, Box b) {
  // Boxes that do not meet give an end below the start instead of zeros; overlaps and drawScaled
  // leave it to empty() to recognise that.
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box unite(Box a, Box b) {
  // An empty box is skipped whole, because its coordinates would otherwise stretch the result.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlaps(Box a, Box b) { return !intersect(a, b).empty(); }

bool contains(Box outer, Box inner) {
  // An empty inner box counts as contained wherever it lies.
  return inner.empty() ||
         (outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1);
}

Box boundsOf(const Quad& q, float pad) {
  Vec2 c[4] = {q.origin, q.origin + q.ex, q.origin + q.ey, q.origin + q.ex + q.ey};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Clamping comes before the cast because converting a float beyond the int range is undefined.
  auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); };
  auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e8f, 1e8f)); };
  // Written as negated comparisons so that a NaN origin, which fails every comparison, gives an
  // empty box.
  if (!(x0 <= x1) || !(y0 <= y1)) return {0, 0, 0, 0};
  // Rounds outward: x from 2.3 to 5.1 with pad 1 becomes 1 to 7.
  return {lo(x0 - pad), lo(y0 - pad), hi(x1 + pad), hi(y1 + pad)};
}

uint32_t packed(Color color) {
  uint8_t px[4] = {static_cast<uint8_t>(to255(color.r)), static_cast<uint8_t>(to255(color.g)),
                   static_cast<uint8_t>(to255(color.b)), static_cast<uint8_t>(to255(color.a))};
  uint32_t v;
  // Copying the bytes keeps r, g, b, a in memory order on any byte order, and fillRow writes them
  // back the same way.
  std::memcpy(&v, px, 4);
  return v;
}

void fillRow(uint8_t* row, int count, uint32_t px) {
  for (int i = 0; i < count; ++i) std::memcpy(row + static_cast<size_t>(i) * 4, &px, 4);
}

void clear(PixelImage& dst, Color color, Box clip) { fillRect(dst, 0, 0, dst.width, dst.height, color, clip); }

// Overwrites the pixels, alpha included, rather than blending; clear depends on that to reset a
// translucent image.
void fillRect(PixelImage& dst, int x, int y, int w, int h, Color color, Box clip) {
  int x0 = std::max({0, x, clip.x0}), y0 = std::max({0, y, clip.y0});
  int x1 = std::min({dst.width, x + w, clip.x1}), y1 = std::min({dst.height, y + h, clip.y1});
  if (x1 <= x0 || !dst.valid()) return;
  uint32_t px = packed(color);
  for (int yy = y0; yy < y1; ++yy)
    fillRow(dst.rgba.data() + (static_cast<size_t>(yy) * static_cast<size_t>(dst.width) + static_cast<size_t>(x0)) * 4,
            x1 - x0, px);
}

void fillQuad(PixelImage& dst, const Quad& q, Color color, float radius, Box clip) {
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0 || color.a <= 0) return;
  // No corner can be rounder than half the shorter side. At that limit the shape is a capsule, or
  // a circle when the sides are equal.
  float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  // Half sizes of the inner rectangle that remains when the corner radius is taken off each side;
  // distances are measured from it and r is subtracted afterwards.
  float hx = w / 2 - r, hy = h / 2 - r;
  int cr = to255(color.r), cg = to255(color.g), cb = to255(color.b);
  float ca = clamp01(color.a);
  const int full = static_cast<int>(std::lround(ca * 255));
  // Upright: each row is a solid span inside, where no distance is needed, and edge pixels.
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x > 0 && q.ey.y > 0 && dst.valid()) {
    const float ox = q.origin.x, oy = q.origin.y;
    const int ix0 = std::max({0, clip.x0, static_cast<int>(std::floor(ox - 1))}),
              ix1 = std::min({dst.width, clip.x1, static_cast<int>(std::ceil(ox + w + 1))});
    const int iy0 = std::max({0, clip.y0, static_cast<int>(std::floor(oy - 1))}),
              iy1 = std::min({dst.height, clip.y1, static_cast<int>(std::ceil(oy + h + 1))});
    const uint32_t solid = packed({color.r, color.g, color.b, 1});
    // Colour times alpha is the same for the whole span, so it is computed once; 255 * 255 still
    // fits 16 bits.
    const uint16_t premultiplied[4] = {static_cast<uint16_t>(cr * full), static_cast<uint16_t>(cg * full),
                                       static_cast<uint16_t>(cb * full), static_cast<uint16_t>(255 * full)};
    // Pulls the solid span in slightly, so that float rounding cannot claim a pixel whose coverage
    // is below 1. Pixels left out this way still get their exact coverage from edge.
    constexpr float kMargin = 1e-3f;
    for (int y = iy0; y < iy1; ++y) {
      uint8_t* row = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
      // How far the row's centre lies beyond the inner rectangle, negative within it. It is
      // constant along the row.
      const float qy = std::abs(y + 0.5f - oy - h / 2) - hy;
      // Pixel centres with |dx| <= half are wholly inside (see the distance below).
      float half = -1;
      // Full coverage needs a distance of -0.5 or less. Beside the inner rectangle that allows
      // |dx| up to w / 2 - 0.5; in the band above or below it, where the corners curve, only the
      // straight part up to hx counts. Other rows keep half at -1 and have no solid span.
      if (qy <= 0 && qy <= r - 0.5f)
        half = w / 2 - 0.5f - kMargin;
      else if (qy > 0 && qy <= r - 0.5f)
        half = hx - kMargin;
      // An empty span at ix1 makes the first loop below cover the whole row.
      int s0 = ix1, s1 = ix1;
      if (half >= 0) {
        const float cx = ox + w / 2;
        // With ox 2, w 10 and no radius, cx is 7 and half is 4.499, so s0 is 3 and s1 is 11:
        // pixels 3 to 10 are solid, while 2 and 11 go through edge.
        s0 = std::clamp(static_cast<int>(std::ceil(cx - half - 0.5f)), ix0, ix1);
        s1 = std::clamp(static_cast<int>(std::floor(cx + half - 0.5f)) + 1, s0, ix1);
      }
      auto edge = [&](int x) {
        const float qx = std::abs(x + 0.5f - ox - w / 2) - hx;
        const float sdf = (qx <= 0 || qy <= 0 ? std::max(qx, qy) : std::sqrt(qx * qx + qy * qy)) - r;
        // Coverage falls from 1 to 0 over one pixel across the outline; a centre exactly on it
        // gets 0.5.
        const float cover = 0.5f - sdf;
        uint8_t* d = row + static_cast<size_t>(x) * 4;
        if (cover >= 1)
          blend(d, cr, cg, cb, full);
        else if (cover > 0)
          blend(d, cr, cg, cb, static_cast<int>(std::lround(cover * ca * 255)));
      };
      // The two edge loops and the span split the row without overlap. A pixel painted twice would
      // come out too strong with a translucent colour.
      for (int x = ix0; x < s0; ++x) edge(x);
      if (s1 > s0) {
        if (full >= 255)
          fillRow(row + static_cast<size_t>(s0) * 4, s1 - s0, solid);
        else
          overConstant(row + static_cast<size_t>(s0) * 4, s1 - s0, premultiplied, static_cast<uint16_t>(255 - full));
      }
      for (int x = s1; x < ix1; ++x) edge(x);
    }
    return;
  }
  // The extra pixel of bounds is needed because coverage reaches half a pixel outside the outline.
  scan(dst, q, 1.0f, clip, [&](uint8_t* d, float u, float v) {
    // Signed distance to the rounded rectangle, in pixels; only the corners need a square root.
    float qx = std::abs(u * w - w / 2) - hx, qy = std::abs(v * h - h / 2) - hy;
    float sdf = (qx <= 0 || qy <= 0 ? std::max(qx, qy) : std::sqrt(qx * qx + qy * qy)) - r;
    float cover = 0.5f - sdf;
    if (cover >= 1)
      blend(d, cr, cg, cb, full);
    else if (cover > 0)
      blend(d, cr, cg, cb, static_cast<int>(std::lround(cover * ca * 255)));
  });
}

namespace {

// Premultiplied source-over: p is colour times alpha (0..255 * 255), a alpha (0..255).
inline void blendPremul(uint8_t* d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t a) {
  if (a == 0) return;
  uint32_t ia = 255 - a;
  // The colour was tinted and rounded apart from the alpha, so the sum can pass 255 slightly; the
  // minimum stops it wrapping to a dark value in the cast.
  d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (pr + d[0] * ia + 127) / 255));
  d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (pg + d[1] * ia + 127) / 255));
  d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (pb + d[2] * ia + 127) / 255));
  d[3] = static_cast<uint8_t>(a + (d[3] * ia + 127) / 255);
}

// One source coordinate along an axis: the two texels to mix (byte offsets along the axis) and
// the weight of the second, 0..256. Nearest sampling has weight 0.
struct Tap {
  uint32_t first = 0, second = 0;
  // Both limits can occur: a fraction just below 1 rounds to 256, which takes the second texel
  // alone.
  uint32_t weight = 0;
};

// The tap for source position f (pixels, texel centres at +0.5) within texels [lo, hi].
inline Tap tapAt(float f, int lo, int hi, size_t stride, bool bilinear) {
  if (!bilinear) {
    // The index is clamped before it is multiplied, so the offset stays within the allowed texels.
    auto i = static_cast<uint32_t>(std::clamp(static_cast<int>(f), lo, hi) * stride);
    return {i, i, 0};
  }
  // Floor and round by hand: the library calls cost more than the rest of a sample.
  float g = f - 0.5f;
  int i0 = static_cast<int>(g);
  // The cast cuts toward zero, so -0.3 gives 0 and has to step down to -1.
  if (static_cast<float>(i0) > g) --i0;
  // Position 3.0 lies between the centres of texels 2 and 3: g is 2.5, i0 is 2 and the weight is
  // 128, an equal mix. Position 2.5 is a centre and gives weight 0.
  auto w = static_cast<uint32_t>((g - static_cast<float>(i0)) * 256 + 0.5f);
  int a = std::clamp(i0, lo, hi), b = std::clamp(i0 + 1, lo, hi);
  // At the border both neighbours clamp to one texel. Weight 0 then lets the sampler take its
  // single-texel way.
  if (a == b) w = 0;
  return {static_cast<uint32_t>(a * stride), static_cast<uint32_t>(b * stride), w};
}

// Blends the texel mix of rows ra/rb (row weight wy) and columns tx onto d, tinted.
struct Sampler {
  uint32_t tr, tg, tb, ta;  // tint colour and alpha, 0..256
  uint32_t pr_, pg_, pb_;   // tint colour times alpha, 0..256
  bool plain;               // white and opaque: no tint arithmetic

  inline void straight(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
    // Takes colours not multiplied by alpha, hence the tint's colour and alpha factors are applied
    // separately here and not pr_, pg_ and pb_.
    if (plain)
      blend(d, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a));
    else
      blend(d, static_cast<int>((r * tr) >> 8), static_cast<int>((g * tg) >> 8), static_cast<int>((b * tb) >> 8),
            static_cast<int>((a * ta + 128) >> 8));
  }

  inline void operator()(uint8_t* d, const uint8_t* ra, const uint8_t* rb, uint32_t wy, const Tap& tx) const {
    // Neither axis mixes, so one texel is the whole sample and stays in straight alpha.
    if ((tx.weight | wy) == 0) {
      const uint8_t* t = ra + tx.first;
      if (t[3]) straight(d, t[0], t[1], t[2], t[3]);
      return;
    }
    const uint8_t* t[4] = {ra + tx.first, ra + tx.second, rb + tx.first, rb + tx.second};
    // Products of the column and row weights. For column weight 64 and row weight 128 they are
    // 24576, 8192, 24576 and 8192.
    const uint32_t w[4] = {(256 - tx.weight) * (256 - wy), tx.weight * (256 - wy), (256 - tx.weight) * wy,
                           tx.weight * wy};  // sum to 65536
    // The combined bits equal 255 only when all four alphas do, and opaque texels need no
    // weighting by alpha.
    if ((t[0][3] & t[1][3] & t[2][3] & t[3][3]) == 255) {
      uint32_t c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = (t[0][k] * w[0] + t[1][k] * w[1] + t[2][k] * w[2] + t[3][k] * w[3] + 32768) >> 16;
      straight(d, c[0], c[1], c[2], 255);
      return;
    }
    // Mixed premultiplied, so transparent texels do not darken edges.
    uint32_t sr = 0, sg = 0, sb = 0, sa = 0;
    for (int i = 0; i < 4; ++i) {
      uint32_t wa = t[i][3] * w[i];  // <= 255 * 65536
      sa += wa;
      // Leaves sr, sg and sb as colour times alpha times 256. Opaque red mixed equally with
      // transparent black gives about 127.5 red at alpha 128: still full red, half covered.
      wa >>= 8;
      sr += t[i][0] * wa, sg += t[i][1] * wa, sb += t[i][2] * wa;
    }
    uint32_t a = (sa + 32768) >> 16;
    if (a == 0) return;
    // The sums carry alpha already, so they take the tint colour times its alpha, while the
    // sample's alpha takes ta alone.
    blendPremul(d, (((sr + 128) >> 8) * pr_) >> 8, (((sg + 128) >> 8) * pg_) >> 8, (((sb + 128) >> 8) * pb_) >> 8,
                (a * ta + 128) >> 8);
  }
};

// Per-column and per-row taps of an upright draw, reused between calls.
thread_local std::vector<Tap> columnTaps;
// Shared by drawImage and scalePicture. Each clears them before filling, so only the capacity
// carries over, and each thread has its own pair.
thread_local std::vector<Tap> rowTaps;

}  // namespace

void drawImage(PixelImage& dst, const Quad& q, const PixelImage& src, Rect srcRect, Color tint, bool bilinear,
               Box clip) {
  if (!src.valid() || !dst.valid() || srcRect.width <= 0 || srcRect.height <= 0 || tint.a <= 0) return;
  const size_t stride = static_cast<size_t>(src.width) * 4;
  // First and last texels that may be read, so that filtering does not draw in neighbours from the
  // same sheet. A rectangle at x 8 with width 8 allows texels 8 to 15.
  int sx0 = std::clamp(static_cast<int>(std::floor(srcRect.x)), 0, src.width - 1);
  int sy0 = std::clamp(static_cast<int>(std::floor(srcRect.y)), 0, src.height - 1);
  int sx1 = std::clamp(static_cast<int>(std::ceil(srcRect.x + srcRect.width)) - 1, sx0, src.width - 1);
  int sy1 = std::clamp(static_cast<int>(std::ceil(srcRect.y + srcRect.height)) - 1, sy0, src.height - 1);
  const uint8_t* s = src.rgba.data();
  float tr = clamp01(tint.r), tg = clamp01(tint.g), tb = clamp01(tint.b), ta = clamp01(tint.a);
  auto fixed = [](float v) { return static_cast<uint32_t>(std::lround(v * 256)); };
  const Sampler sample{fixed(tr),      fixed(tg),      fixed(tb),      fixed(ta),
                       fixed(tr * ta), fixed(tg * ta), fixed(tb * ta), fixed(tr * tg * tb * ta) == 256};

  // Upright (mirrored or not): source coordinates depend on the column alone and on the row alone.
  if (std::abs(q.ex.y) < 1e-3f && std::abs(q.ey.x) < 1e-3f && std::abs(q.ex.x) > 1e-6f && std::abs(q.ey.y) > 1e-6f) {
    // Fills one tap per covered pixel and returns the first such pixel, or -1 if there is none. u
    // changes steadily along the axis, so the covered pixels are consecutive and out[n] belongs to
    // pixel first + n. A negative extent mirrors: origin 10 with extent -4 covers pixels 6 to 9,
    // with u going from 0.875 down to 0.125.
    auto taps = [&](std::vector<Tap>& out, float origin, float extent, int limit, float s0, float sw, int lo, int hi,
                    size_t unit) {
      out.clear();
      float a = std::min(origin, origin + extent), b = std::max(origin, origin + extent);
      int i0 = std::max(0, static_cast<int>(std::floor(a))), i1 = std::min(limit, static_cast<int>(std::ceil(b)));
      float inv = 1.0f / extent;
      int first = -1;
      for (int i = i0; i < i1; ++i) {
        float u = (i + 0.5f - origin) * inv;
        // Leaving out u = 1 keeps two quads laid side by side from both painting a pixel centre on
        // their common edge.
        if (u < 0 || u >= 1) continue;
        if (first < 0) first = i;
        out.push_back(tapAt(s0 + u * sw, lo, hi, unit, bilinear));
      }
      return first;
    };
    int x0 = taps(columnTaps, q.origin.x, q.ex.x, dst.width, srcRect.x, srcRect.width, sx0, sx1, 4);
    int y0 = taps(rowTaps, q.origin.y, q.ey.y, dst.height, srcRect.y, srcRect.height, sy0, sy1, stride);
    if (x0 < 0 || y0 < 0) return;
    const int rows = static_cast<int>(rowTaps.size()), cols = static_cast<int>(columnTaps.size());
    // clip is turned into index ranges of the tap lists, whose entry 0 stands for pixel y0 or x0.
    const int j0 = std::max(0, clip.y0 - y0), j1 = std::min(rows, clip.y1 - y0);
    const int k0 = std::max(0, clip.x0 - x0), k1 = std::min(cols, clip.x1 - x0);
    for (int j = j0; j < j1; ++j) {
      const Tap& ty = rowTaps[static_cast<size_t>(j)];
      uint8_t* d = dst.rgba.data() + static_cast<size_t>(y0 + j) * static_cast<size_t>(dst.width) * 4 +
                   static_cast<size_t>(x0 + k0) * 4;
      const uint8_t *ra = s + ty.first, *rb = s + ty.second;
      for (int k = k0; k < k1; ++k) {
        sample(d, ra, rb, ty.weight, columnTaps[static_cast<size_t>(k)]);
        d += 4;
      }
    }
    return;
  }

  scan(dst, q, 0.0f, clip, [&](uint8_t* d, float u, float v) {
    // Rejects the corners of the bounding box that lie outside a turned quad.
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return;
    Tap tx = tapAt(srcRect.x + u * srcRect.width, sx0, sx1, 4, bilinear);
    Tap ty = tapAt(srcRect.y + v * srcRect.height, sy0, sy1, stride, bilinear);
    sample(d, s + ty.first, s + ty.second, ty.weight, tx);
  });
}

void drawMask(PixelImage& dst, const Quad& q, const Mask& mask, Color color, Box clip) {
  if (mask.width <= 0 || mask.height <= 0 || color.a <= 0) return;
  int cr = to255(color.r), cg = to255(color.g), cb = to255(color.b);
  float ca = clamp01(color.a);
  // Upright at whole pixels and unscaled (the usual text): a plain blit.
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x == static_cast<float>(mask.width) &&
      q.ey.y == static_cast<float>(mask.height) && q.origin.x == std::floor(q.origin.x) &&
      q.origin.y == std::floor(q.origin.y)) {
    int ox = static_cast<int>(q.origin.x), oy = static_cast<int>(q.origin.y);
    int x0 = std::max({0, ox, clip.x0}), x1 = std::min({dst.width, ox + mask.width, clip.x1});
    int y0 = std::max({0, oy, clip.y0}), y1 = std::min({dst.height, oy + mask.height, clip.y1});
    // Alpha is scaled to 256, not 255, because overCoverage divides by a shift of 8.
    const auto scale = static_cast<uint16_t>(std::lround(ca * 256));
    const uint8_t c[4] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb), 255};
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) {
      const uint8_t* m = mask.alpha.data() + static_cast<size_t>(y - oy) * static_cast<size_t>(mask.width);
      uint8_t* d = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
      // When the left side is clipped, the mask is entered x0 - ox pixels in, so the glyph keeps
      // its place.
      overCoverage(d + static_cast<size_t>(x0) * 4, m + (x0 - ox), x1 - x0, c, scale);
    }
    return;
  }
  scan(dst, q, 0.0f, clip, [&](uint8_t* d, float u, float v) {
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return;
    // For u just below 1 the product can round up to the full width, one past the last column.
    int mx = std::min(static_cast<int>(u * mask.width), mask.width - 1);
    int my = std::min(static_cast<int>(v * mask.height), mask.height - 1);
    int a = mask.alpha[static_cast<size_t>(my) * static_cast<size_t>(mask.width) + static_cast<size_t>(mx)];
    if (a) blend(d, cr, cg, cb, static_cast<int>(std::lround(a * ca)));
  });
}

namespace {

// x / 255 rounded, for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
  // Chosen for 32-bit arguments, where the additions have room to spare: 65535 gives 257 rather
  // than wrapping.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The premultiplied sample that Sampler blends, written to o.
inline void premultipliedSample(uint8_t* o, const uint8_t* ra, const uint8_t* rb, uint32_t wy, const Tap& tx) {
  if ((tx.weight | wy) == 0) {
    const uint8_t* t = ra + tx.first;
    const uint32_t a = t[3];
    // Multiplying by a and dividing by 255 cannot exceed a, so colour stays at or below alpha.
    for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(div255(t[k] * a));
    o[3] = static_cast<uint8_t>(a);
    return;
  }
  const uint8_t* t[4] = {ra + tx.first, ra + tx.second, rb + tx.first, rb + tx.second};
  const uint32_t w[4] = {(256 - tx.weight) * (256 - wy), tx.weight * (256 - wy), (256 - tx.weight) * wy,
                         tx.weight * wy};
  if ((t[0][3] & t[1][3] & t[2][3] & t[3][3]) == 255) {
    for (int k = 0; k < 3; ++k)
      o[k] = static_cast<uint8_t>((t[0][k] * w[0] + t[1][k] * w[1] + t[2][k] * w[2] + t[3][k] * w[3] + 32768) >> 16);
    o[3] = 255;
    return;
  }
  uint32_t sr = 0, sg = 0, sb = 0, sa = 0;
  for (int i = 0; i < 4; ++i) {
    uint32_t wa = t[i][3] * w[i];
    sa += wa;
    wa >>= 8;
    sr += t[i][0] * wa, sg += t[i][1] * wa, sb += t[i][2] * wa;
  }
  const uint32_t a = (sa + 32768) >> 16;
  // Colour and alpha are rounded separately, so the colour is held to a. overPremultiplied and
  // overTinted add without clamping and would wrap if it were larger.
  o[0] = static_cast<uint8_t>(std::min(a, div255((sr + 128) >> 8)));
  o[1] = static_cast<uint8_t>(std::min(a, div255((sg + 128) >> 8)));
  o[2] = static_cast<uint8_t>(std::min(a, div255((sb + 128) >> 8)));
  o[3] = static_cast<uint8_t>(a);
}

}  // namespace

void scalePicture(const PixelImage& src, Rect srcRect, Vec2 frac, Vec2 extent, bool bilinear, ScaledPicture& out) {
  // The result is reset first, so an early return leaves a picture of zero size, which drawScaled
  // skips. Clearing the vectors keeps their memory for the next use.
  out.width = out.height = 0;
  out.x = out.y = 0;
  out.rgba.clear();
  out.runs.clear();
  out.rowRuns.clear();
  out.opaque = false;
  if (!src.valid() || !(srcRect.width > 0) || !(srcRect.height > 0) || !(std::abs(extent.x) > 1e-6f) ||
      !(std::abs(extent.y) > 1e-6f))
    return;
  const size_t stride = static_cast<size_t>(src.width) * 4;
  int sx0 = std::clamp(static_cast<int>(std::floor(srcRect.x)), 0, src.width - 1);
  int sy0 = std::clamp(static_cast<int>(std::floor(srcRect.y)), 0, src.height - 1);
  int sx1 = std::clamp(static_cast<int>(std::ceil(srcRect.x + srcRect.width)) - 1, sx0, src.width - 1);
  int sy1 = std::clamp(static_cast<int>(std::ceil(srcRect.y + srcRect.height)) - 1, sy0, src.height - 1);
  // Unlike the one in drawImage, this has no image limit: the whole picture is made, and clipping
  // waits until drawScaled.
  auto taps = [&](std::vector<Tap>& taps, float origin, float ext, float s0, float sw, int lo, int hi, size_t unit) {
    taps.clear();
    float a = std::min(origin, origin + ext), b = std::max(origin, origin + ext);
    int i0 = static_cast<int>(std::floor(a)), i1 = static_cast<int>(std::ceil(b));
    float inv = 1.0f / ext;
    int first = 0;
    for (int i = i0; i < i1; ++i) {
      float u = (i + 0.5f - origin) * inv;
      if (u < 0 || u >= 1) continue;
      if (taps.empty()) first = i;
      taps.push_back(tapAt(s0 + u * sw, lo, hi, unit, bilinear));
    }
    return first;
  };
  // Offset from the origin's pixel to the first covered one. With extent 3, frac 0.25 covers
  // pixels 0 to 2, while frac 0.75 misses the centre of pixel 0 and covers 1 to 3, so x is 1. A
  // mirrored picture can start at a negative offset.
  out.x = taps(columnTaps, frac.x, extent.x, srcRect.x, srcRect.width, sx0, sx1, 4);
  out.y = taps(rowTaps, frac.y, extent.y, srcRect.y, srcRect.height, sy0, sy1, stride);
  if (columnTaps.empty() || rowTaps.empty()) return;
  out.width = static_cast<int>(columnTaps.size());
  out.height = static_cast<int>(rowTaps.size());
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  out.rowRuns.reserve(static_cast<size_t>(out.height) + 1);
  const uint8_t* s = src.rgba.data();
  bool opaque = true;
  for (int j = 0; j < out.height; ++j) {
    const Tap& ty = rowTaps[static_cast<size_t>(j)];
    uint8_t* row = out.rgba.data() + static_cast<size_t>(j) * static_cast<size_t>(out.width) * 4;
    const uint8_t *ra = s + ty.first, *rb = s + ty.second;
    for (int k = 0; k < out.width; ++k)
      premultipliedSample(row + static_cast<size_t>(k) * 4, ra, rb, ty.weight, columnTaps[static_cast<size_t>(k)]);
    // Index of the row's first run, recorded even when the row turns out to have none.
    out.rowRuns.push_back(static_cast<uint32_t>(out.runs.size()));
    for (int k = 0; k < out.width;) {
      const uint8_t a = row[static_cast<size_t>(k) * 4 + 3];
      if (a == 0) {
        opaque = false;
        ++k;
        continue;
      }
      const bool solid = a == 255;
      opaque = opaque && solid;
      int e = k + 1;
      while (e < out.width) {
        const uint8_t b = row[static_cast<size_t>(e) * 4 + 3];
        // A run ends at a transparent pixel or where solid and partly transparent pixels meet.
        // Alphas 0, 128, 255, 255 give a run of one at 1 and a solid run of two at 2.
        if (b == 0 || (b == 255) != solid) break;
        ++e;
      }
      out.runs.push_back({k, e - k, solid});
      k = e;
    }
  }
  // The closing entry gives the last row an end, so row r's runs go from rowRuns[r] up to
  // rowRuns[r + 1].
  out.rowRuns.push_back(static_cast<uint32_t>(out.runs.size()));
  out.opaque = opaque;
}

void drawScaled(PixelImage& dst, const ScaledPicture& p, int ox, int oy, Color tint, Box clip) {
  if (!dst.valid() || p.width <= 0 || p.height <= 0 || !(tint.a > 0)) return;
  const int left = ox + p.x, top = oy + p.y;
  const Box box =
      intersect(intersect(clip, {0, 0, dst.width, dst.height}), {left, top, left + p.width, top + p.height});
  if (box.empty()) return;
  auto fixed = [](float v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 256)); };
  const uint32_t ta = fixed(tint.a);
  // The source is premultiplied, so colour factors include the tint's alpha: white at half alpha
  // gives 128 in all four. None can exceed the alpha factor, which overTinted needs.
  const uint16_t m[4] = {static_cast<uint16_t>((fixed(tint.r) * ta) >> 8),
                         static_cast<uint16_t>((fixed(tint.g) * ta) >> 8),
                         static_cast<uint16_t>((fixed(tint.b) * ta) >> 8), static_cast<uint16_t>(ta)};
  const bool plain = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
  for (int y = box.y0; y < box.y1; ++y) {
    const int r = y - top;
    const uint8_t* srow = p.rgba.data() + static_cast<size_t>(r) * static_cast<size_t>(p.width) * 4;
    uint8_t* drow = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
    for (uint32_t i = p.rowRuns[static_cast<size_t>(r)]; i < p.rowRuns[static_cast<size_t>(r) + 1]; ++i) {
      const ScaledPicture::Run& run = p.runs[i];
      // Runs are stored relative to the picture, so they are moved to the destination before being
      // cut to the box.
      const int x0 = std::max(box.x0, left + run.start), x1 = std::min(box.x1, left + run.start + run.length);
      if (x1 <= x0) continue;
      const uint8_t* sp = srow + static_cast<size_t>(x0 - left) * 4;
      uint8_t* dp = drow + static_cast<size_t>(x0) * 4;
      // A tint comes first because even a solid run may turn translucent under it. Without one,
      // solid runs can be copied as they are, since at alpha 255 premultiplied and straight
      // colours are the same.
      if (!plain)
        overTinted(dp, sp, x1 - x0, m);
      else if (run.opaque)
        std::memcpy(dp, sp, static_cast<size_t>(x1 - x0) * 4);
      else
        overPremultiplied(dp, sp, x1 - x0);
    }
  }
}

}  // namespace engine::raster
