#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::raster {
namespace {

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
  d[0] = static_cast<uint8_t>((r * sa + d[0] * ia + 127) / 255);
  d[1] = static_cast<uint8_t>((g * sa + d[1] * ia + 127) / 255);
  d[2] = static_cast<uint8_t>((b * sa + d[2] * ia + 127) / 255);
  d[3] = static_cast<uint8_t>(sa + (d[3] * ia + 127) / 255);
}

// Calls fn(pixel, u, v) for every pixel centre in the quad's bounds grown by pad pixels;
// u runs 0..1 along ex, v 0..1 along ey.
template <typename Fn>
void scan(PixelImage& dst, const Quad& q, float pad, Fn fn) {
  float det = q.ex.x * q.ey.y - q.ex.y * q.ey.x;
  if (!dst.valid() || std::abs(det) < 1e-6f) return;
  Vec2 c[4] = {q.origin, q.origin + q.ex, q.origin + q.ey, q.origin + q.ex + q.ey};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  int ix0 = std::max(0, static_cast<int>(std::floor(x0 - pad)));
  int iy0 = std::max(0, static_cast<int>(std::floor(y0 - pad)));
  int ix1 = std::min(dst.width, static_cast<int>(std::ceil(x1 + pad)));
  int iy1 = std::min(dst.height, static_cast<int>(std::ceil(y1 + pad)));
  float inv = 1.0f / det;
  for (int y = iy0; y < iy1; ++y) {
    uint8_t* row = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
    float py = y + 0.5f - q.origin.y;
    for (int x = ix0; x < ix1; ++x) {
      float px = x + 0.5f - q.origin.x;
      float u = (px * q.ey.y - py * q.ey.x) * inv;
      float v = (q.ex.x * py - q.ex.y * px) * inv;
      fn(row + static_cast<size_t>(x) * 4, u, v);
    }
  }
}

}  // namespace

uint32_t packed(Color color) {
  uint8_t px[4] = {static_cast<uint8_t>(to255(color.r)), static_cast<uint8_t>(to255(color.g)),
                   static_cast<uint8_t>(to255(color.b)), static_cast<uint8_t>(to255(color.a))};
  uint32_t v;
  std::memcpy(&v, px, 4);
  return v;
}

void fillRow(uint8_t* row, int count, uint32_t px) {
  for (int i = 0; i < count; ++i) std::memcpy(row + static_cast<size_t>(i) * 4, &px, 4);
}

void clear(PixelImage& dst, Color color) { fillRect(dst, 0, 0, dst.width, dst.height, color); }

void fillRect(PixelImage& dst, int x, int y, int w, int h, Color color) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(dst.width, x + w), y1 = std::min(dst.height, y + h);
  if (x1 <= x0 || !dst.valid()) return;
  uint32_t px = packed(color);
  for (int yy = y0; yy < y1; ++yy)
    fillRow(dst.rgba.data() + (static_cast<size_t>(yy) * static_cast<size_t>(dst.width) + static_cast<size_t>(x0)) * 4,
            x1 - x0, px);
}

void fillQuad(PixelImage& dst, const Quad& q, Color color, float radius) {
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0 || color.a <= 0) return;
  float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  float hx = w / 2 - r, hy = h / 2 - r;
  int cr = to255(color.r), cg = to255(color.g), cb = to255(color.b);
  float ca = clamp01(color.a);
  const int full = static_cast<int>(std::lround(ca * 255));
  // Upright: each row is a solid span inside, where no distance is needed, and edge pixels.
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x > 0 && q.ey.y > 0 && dst.valid()) {
    const float ox = q.origin.x, oy = q.origin.y;
    const int ix0 = std::max(0, static_cast<int>(std::floor(ox - 1))),
              ix1 = std::min(dst.width, static_cast<int>(std::ceil(ox + w + 1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(oy - 1))),
              iy1 = std::min(dst.height, static_cast<int>(std::ceil(oy + h + 1)));
    const uint32_t solid = packed({color.r, color.g, color.b, 1});
    constexpr float kMargin = 1e-3f;
    for (int y = iy0; y < iy1; ++y) {
      uint8_t* row = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
      const float qy = std::abs(y + 0.5f - oy - h / 2) - hy;
      // Pixel centres with |dx| <= half are wholly inside (see the distance below).
      float half = -1;
      if (qy <= 0 && qy <= r - 0.5f)
        half = w / 2 - 0.5f - kMargin;
      else if (qy > 0 && qy <= r - 0.5f)
        half = hx - kMargin;
      int s0 = ix1, s1 = ix1;
      if (half >= 0) {
        const float cx = ox + w / 2;
        s0 = std::clamp(static_cast<int>(std::ceil(cx - half - 0.5f)), ix0, ix1);
        s1 = std::clamp(static_cast<int>(std::floor(cx + half - 0.5f)) + 1, s0, ix1);
      }
      auto edge = [&](int x) {
        const float qx = std::abs(x + 0.5f - ox - w / 2) - hx;
        const float sdf = (qx <= 0 || qy <= 0 ? std::max(qx, qy) : std::sqrt(qx * qx + qy * qy)) - r;
        const float cover = 0.5f - sdf;
        uint8_t* d = row + static_cast<size_t>(x) * 4;
        if (cover >= 1)
          blend(d, cr, cg, cb, full);
        else if (cover > 0)
          blend(d, cr, cg, cb, static_cast<int>(std::lround(cover * ca * 255)));
      };
      for (int x = ix0; x < s0; ++x) edge(x);
      if (s1 > s0) {
        if (full >= 255) {
          fillRow(row + static_cast<size_t>(s0) * 4, s1 - s0, solid);
        } else {
          for (int x = s0; x < s1; ++x) blend(row + static_cast<size_t>(x) * 4, cr, cg, cb, full);
        }
      }
      for (int x = s1; x < ix1; ++x) edge(x);
    }
    return;
  }
  scan(dst, q, 1.0f, [&](uint8_t* d, float u, float v) {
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
  d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (pr + d[0] * ia + 127) / 255));
  d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (pg + d[1] * ia + 127) / 255));
  d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (pb + d[2] * ia + 127) / 255));
  d[3] = static_cast<uint8_t>(a + (d[3] * ia + 127) / 255);
}

// One source coordinate along an axis: the two texels to mix (byte offsets along the axis) and
// the weight of the second, 0..256. Nearest sampling has weight 0.
struct Tap {
  uint32_t first = 0, second = 0;
  uint32_t weight = 0;
};

// The tap for source position f (pixels, texel centres at +0.5) within texels [lo, hi].
inline Tap tapAt(float f, int lo, int hi, size_t stride, bool bilinear) {
  if (!bilinear) {
    auto i = static_cast<uint32_t>(std::clamp(static_cast<int>(f), lo, hi) * stride);
    return {i, i, 0};
  }
  // Floor and round by hand: the library calls cost more than the rest of a sample.
  float g = f - 0.5f;
  int i0 = static_cast<int>(g);
  if (static_cast<float>(i0) > g) --i0;
  auto w = static_cast<uint32_t>((g - static_cast<float>(i0)) * 256 + 0.5f);
  int a = std::clamp(i0, lo, hi), b = std::clamp(i0 + 1, lo, hi);
  if (a == b) w = 0;
  return {static_cast<uint32_t>(a * stride), static_cast<uint32_t>(b * stride), w};
}

// Blends the texel mix of rows ra/rb (row weight wy) and columns tx onto d, tinted.
struct Sampler {
  uint32_t tr, tg, tb, ta;  // tint colour and alpha, 0..256
  uint32_t pr_, pg_, pb_;   // tint colour times alpha, 0..256
  bool plain;               // white and opaque: no tint arithmetic

  inline void straight(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
    if (plain)
      blend(d, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a));
    else
      blend(d, static_cast<int>((r * tr) >> 8), static_cast<int>((g * tg) >> 8), static_cast<int>((b * tb) >> 8),
            static_cast<int>((a * ta + 128) >> 8));
  }

  inline void operator()(uint8_t* d, const uint8_t* ra, const uint8_t* rb, uint32_t wy, const Tap& tx) const {
    if ((tx.weight | wy) == 0) {
      const uint8_t* t = ra + tx.first;
      if (t[3]) straight(d, t[0], t[1], t[2], t[3]);
      return;
    }
    const uint8_t* t[4] = {ra + tx.first, ra + tx.second, rb + tx.first, rb + tx.second};
    const uint32_t w[4] = {(256 - tx.weight) * (256 - wy), tx.weight * (256 - wy), (256 - tx.weight) * wy,
                           tx.weight * wy};  // sum to 65536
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
      wa >>= 8;
      sr += t[i][0] * wa, sg += t[i][1] * wa, sb += t[i][2] * wa;
    }
    uint32_t a = (sa + 32768) >> 16;
    if (a == 0) return;
    blendPremul(d, (((sr + 128) >> 8) * pr_) >> 8, (((sg + 128) >> 8) * pg_) >> 8, (((sb + 128) >> 8) * pb_) >> 8,
                (a * ta + 128) >> 8);
  }
};

// Per-column and per-row taps of an upright draw, reused between calls.
thread_local std::vector<Tap> columnTaps;
thread_local std::vector<Tap> rowTaps;

}  // namespace

void drawImage(PixelImage& dst, const Quad& q, const PixelImage& src, Rect srcRect, Color tint, bool bilinear) {
  if (!src.valid() || !dst.valid() || srcRect.width <= 0 || srcRect.height <= 0 || tint.a <= 0) return;
  const size_t stride = static_cast<size_t>(src.width) * 4;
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
    auto taps = [&](std::vector<Tap>& out, float origin, float extent, int limit, float s0, float sw, int lo, int hi,
                    size_t unit) {
      out.clear();
      float a = std::min(origin, origin + extent), b = std::max(origin, origin + extent);
      int i0 = std::max(0, static_cast<int>(std::floor(a))), i1 = std::min(limit, static_cast<int>(std::ceil(b)));
      float inv = 1.0f / extent;
      int first = -1;
      for (int i = i0; i < i1; ++i) {
        float u = (i + 0.5f - origin) * inv;
        if (u < 0 || u >= 1) continue;
        if (first < 0) first = i;
        out.push_back(tapAt(s0 + u * sw, lo, hi, unit, bilinear));
      }
      return first;
    };
    int x0 = taps(columnTaps, q.origin.x, q.ex.x, dst.width, srcRect.x, srcRect.width, sx0, sx1, 4);
    int y0 = taps(rowTaps, q.origin.y, q.ey.y, dst.height, srcRect.y, srcRect.height, sy0, sy1, stride);
    if (x0 < 0 || y0 < 0) return;
    for (size_t j = 0; j < rowTaps.size(); ++j) {
      const Tap& ty = rowTaps[j];
      uint8_t* d = dst.rgba.data() + (static_cast<size_t>(y0) + j) * static_cast<size_t>(dst.width) * 4 +
                   static_cast<size_t>(x0) * 4;
      const uint8_t *ra = s + ty.first, *rb = s + ty.second;
      for (const Tap& tx : columnTaps) {
        sample(d, ra, rb, ty.weight, tx);
        d += 4;
      }
    }
    return;
  }

  scan(dst, q, 0.0f, [&](uint8_t* d, float u, float v) {
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return;
    Tap tx = tapAt(srcRect.x + u * srcRect.width, sx0, sx1, 4, bilinear);
    Tap ty = tapAt(srcRect.y + v * srcRect.height, sy0, sy1, stride, bilinear);
    sample(d, s + ty.first, s + ty.second, ty.weight, tx);
  });
}

void drawMask(PixelImage& dst, const Quad& q, const Mask& mask, Color color) {
  if (mask.width <= 0 || mask.height <= 0 || color.a <= 0) return;
  int cr = to255(color.r), cg = to255(color.g), cb = to255(color.b);
  float ca = clamp01(color.a);
  // Upright at whole pixels and unscaled (the usual text): a plain blit.
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x == static_cast<float>(mask.width) &&
      q.ey.y == static_cast<float>(mask.height) && q.origin.x == std::floor(q.origin.x) &&
      q.origin.y == std::floor(q.origin.y)) {
    int ox = static_cast<int>(q.origin.x), oy = static_cast<int>(q.origin.y);
    int x0 = std::max(0, ox), x1 = std::min(dst.width, ox + mask.width);
    int y0 = std::max(0, oy), y1 = std::min(dst.height, oy + mask.height);
    const int scale = static_cast<int>(std::lround(ca * 256));
    for (int y = y0; y < y1; ++y) {
      const uint8_t* m = mask.alpha.data() + static_cast<size_t>(y - oy) * static_cast<size_t>(mask.width);
      uint8_t* d = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
      for (int x = x0; x < x1; ++x)
        if (int a = m[x - ox]) blend(d + static_cast<size_t>(x) * 4, cr, cg, cb, (a * scale) >> 8);
    }
    return;
  }
  scan(dst, q, 0.0f, [&](uint8_t* d, float u, float v) {
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return;
    int mx = std::min(static_cast<int>(u * mask.width), mask.width - 1);
    int my = std::min(static_cast<int>(v * mask.height), mask.height - 1);
    int a = mask.alpha[static_cast<size_t>(my) * static_cast<size_t>(mask.width) + static_cast<size_t>(mx)];
    if (a) blend(d, cr, cg, cb, static_cast<int>(std::lround(a * ca)));
  });
}

}  // namespace engine::raster
