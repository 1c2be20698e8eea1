#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> t, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  if (t) {
    s->name = t->name;
    s->path = t->path;
    s->rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  }
  s->texture = std::move(t);
  s->pivot = pivot;
  return s;
}

Sprite::Pixels Sprite::pixelsFor(float width, float height) const {
  Pixels out;
  if (!texture || !texture->image.valid()) return out;
  const PixelImage& natural = texture->image;
  Rect r = rect;
  if (r.width <= 0 || r.height <= 0) r = {0, 0, static_cast<float>(natural.width), static_cast<float>(natural.height)};
  r.y = static_cast<float>(natural.height) - (r.y + r.height);
  out.image = &natural;
  out.rect = r;
  width = std::abs(width), height = std::abs(height);
  if (!texture->svg || !(width > 0) || !(height > 0)) return out;
  // SVG pictures rasterise uniformly: take the larger of the two scales, so neither axis is
  // stretched up from too few pixels.
  SvgImage& svg = *texture->svg;
  SvgImage::Size size = svg.sizeForScale(std::max(width / r.width, height / r.height));
  if (size == SvgImage::Size{natural.width, natural.height}) return out;
  auto raster = svg.rasterAt(size.width, size.height);
  if (!raster || !raster->valid()) return out;
  // The raster's content scale, as SDL2_image fits the picture into the size asked for.
  float s = std::min(static_cast<float>(size.width) / static_cast<float>(natural.width),
                     static_cast<float>(size.height) / static_cast<float>(natural.height));
  out.image = raster.get();
  out.keep = std::move(raster);
  out.rect = {r.x * s, r.y * s, r.width * s, r.height * s};
  return out;
}

}  // namespace engine
