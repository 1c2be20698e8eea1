/*
 * Paints into render textures on the CPU. A material is a shader kind plus named values; blit
 * first brings the source's pixels into the target, then lets the shader kind work on them with
 * those values. The brush measures each pixel's distance to the stroke and blends by coverage, so
 * its edges come out smooth.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// Straight-alpha source-over of colour c with coverage alpha sa (0..1).
void over(uint8_t* d, Color c, float sa) {
  if (sa <= 0) return;
  float da = d[3] / 255.0f;
  float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  // Colours are not premultiplied, so the weighted sum is divided by the resulting alpha. White at
  // 0.5 over opaque black gives 128; over a fully transparent pixel the source colour is kept
  // whole, with no darkening from what lay beneath.
  auto mix = [&](float src, uint8_t dst) {
    float v = (src * sa + dst / 255.0f * da * (1 - sa)) / oa;
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255));
  };
  d[0] = mix(c.r, d[0]);
  d[1] = mix(c.g, d[1]);
  d[2] = mix(c.b, d[2]);
  d[3] = static_cast<uint8_t>(std::lround(clamp01(oa) * 255));
}

// Equal sizes copy the whole buffer; otherwise each target pixel takes one source pixel, without
// blending.
void copyInto(const PixelImage& src, PixelImage& dst) {
  if (!src.valid() || !dst.valid() || &src == &dst) return;
  if (src.width == dst.width && src.height == dst.height) {
    dst.rgba = src.rgba;
    return;
  }
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      // Integer division picks the column: from width 2 to width 4, x = 0, 1, 2, 3 reads 0, 0, 1,
      // 1.
      int sx = std::min(src.width - 1, x * src.width / dst.width);
      int sy = std::min(src.height - 1, y * src.height / dst.height);
      const uint8_t* s =
          src.rgba.data() + (static_cast<size_t>(sy) * static_cast<size_t>(src.width) + static_cast<size_t>(sx)) * 4;
      std::copy(s, s + 4,
                dst.rgba.begin() +
                    static_cast<long>(
                        (static_cast<size_t>(y) * static_cast<size_t>(dst.width) + static_cast<size_t>(x)) * 4));
    }
}

}  // namespace

// The defaults are stored as real properties, so hasProperty finds them and a getter's fallback is
// not used for them.
Material::Material(Shader shader) : shader_(shader) {
  if (shader == Shader::Brush) {
    setColor("_Color", {0, 0, 0, 1});
    setFloat("_Size", 10);
  } else if (shader == Shader::Clear) {
    setColor("_Color", {0, 0, 0, 0});
  }
}

bool Material::hasProperty(const std::string& n) const {
  return floats_.count(n) || vectors_.count(n) || textures_.count(n);
}

float Material::getFloat(const std::string& n, float fallback) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? fallback : it->second;
}

Vec4 Material::getVector(const std::string& n, Vec4 fallback) const {
  auto it = vectors_.find(n);
  return it == vectors_.end() ? fallback : it->second;
}

// Colours and vectors share one map, so a value set as one can be read as the other, and setting
// either replaces both.
Color Material::getColor(const std::string& n, Color fallback) const {
  auto it = vectors_.find(n);
  return it == vectors_.end() ? fallback : Color{it->second.x, it->second.y, it->second.z, it->second.w};
}

std::shared_ptr<Texture> Material::getTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}

void paintSegment(PixelImage& image, Vec2 a, Vec2 b, Color color, float size) {
  // Written as !(size > 0) so that a NaN size is refused too.
  if (!image.valid() || !(size > 0) || color.a <= 0) return;
  const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  // Texture coordinates to pixel space (y down).
  Vec2 p{a.x * w, (1 - a.y) * h}, q{b.x * w, (1 - b.y) * h};
  // Converting a non-finite float to int below would be undefined.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) return;
  float r = size / 2;
  // The box around the stroke, one pixel wider than its radius for the soft edge and clipped to
  // the image so that the loops stay inside the buffer.
  int x0 = static_cast<int>(std::floor(std::max(0.0f, std::min(p.x, q.x) - r - 1)));
  int y0 = static_cast<int>(std::floor(std::max(0.0f, std::min(p.y, q.y) - r - 1)));
  int x1 = static_cast<int>(std::ceil(std::min(w, std::max(p.x, q.x) + r + 1)));
  int y1 = static_cast<int>(std::ceil(std::min(h, std::max(p.y, q.y) + r + 1)));
  Vec2 d = q - p;
  float len2 = d.x * d.x + d.y * d.y;
  float alpha = clamp01(color.a);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Distances are measured from the pixel's centre.
      Vec2 c{x + 0.5f, y + 0.5f};
      // The nearest point on the segment, as a share of its length. Clamping to the ends makes
      // them round, and a zero-length segment becomes a dot.
      float t = len2 > 0 ? std::clamp(((c.x - p.x) * d.x + (c.y - p.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
      float dist = (c - (p + d * t)).length();
      // Coverage falls from 1 to 0 over one pixel across the edge: with radius 5, distances 4.5, 5
      // and 5.5 give 1, 0.5 and 0. A brush thinner than a pixel is capped at its size, so 0.4
      // covers at most 0.4.
      float cover = std::min(clamp01(r - dist + 0.5f), std::min(1.0f, r * 2));
      if (cover > 0)
        over(image.rgba.data() +
                 (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4,
             color, cover * alpha);
    }
}

void blit(const Texture* source, RenderTexture& target, const Material& m) {
  if (!target.created()) return;
  // Called ahead of the switch, so a pass of any shader kind is noted on the target.
  target.painted();
  // A clear overwrites everything, so copying first would be wasted. When source is the target,
  // its pixels are already in place.
  if (source && source != &target && m.shader() != Material::Shader::Clear) copyInto(source->image, target.image);
  switch (m.shader()) {
    case Material::Shader::Brush: {
      // An unset "_LastUV" or "_UV" reads as (0, 0), the lower-left corner; set both to the same
      // point for a single dot.
      Vec4 from = m.getVector("_LastUV"), to = m.getVector("_UV");
      paintSegment(target.image, {from.x, from.y}, {to.x, to.y}, m.getColor("_Color"), m.getFloat("_Size", 10));
      break;
    }
    case Material::Shader::Clear:
      target.clear(m.getColor("_Color", {0, 0, 0, 0}));
      break;
    // The copy above was the whole job.
    case Material::Shader::Copy:
      break;
  }
}

}  // namespace engine
