/*
 * Keeps a pixel buffer that starts out transparent and can be filled, read back and freed, with a
 * running count of changes from which a renderer can tell whether to draw again.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  std::shared_ptr<RenderTexture> t(new RenderTexture());
  t->name = "RenderTexture";
  t->image.width = std::max(0, width);
  t->image.height = std::max(0, height);
  t->image.rgba.assign(static_cast<size_t>(t->image.width) * static_cast<size_t>(t->image.height) * 4, 0);
  return t;
}

void RenderTexture::clear(Color c) {
  if (!created()) return;
  painted();
  // Rounds to the nearest step: 0.5 times 255 is 127.5, which becomes 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); };
  const uint8_t px[4] = {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
  for (size_t i = 0; i < image.rgba.size(); i += 4) std::copy(px, px + 4, image.rgba.begin() + static_cast<long>(i));
}

std::shared_ptr<Sprite> RenderTexture::sprite() {
  // Needs a shared_ptr to own this object already, which create() sees to.
  std::shared_ptr<Texture> self = shared_from_this();
  return Sprite::fromTexture(self);
}

void RenderTexture::release() {
  painted();
  image.width = image.height = 0;
  image.rgba.clear();
  // clear() alone would keep the capacity, and so the memory.
  image.rgba.shrink_to_fit();
}

Color RenderTexture::pixel(int x, int y) const {
  if (!created() || x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
  const uint8_t* p =
      image.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
