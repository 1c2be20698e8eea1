#pragma once
// Textures and the sprites cut from them.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"

namespace engine {

class Texture : public Asset {
 public:
  PixelImage image;
  int width() const { return image.width; }
  int height() const { return image.height; }
};

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;               // pixels in the texture
  Vec2 pivot{0.5f, 0.5f};  // normalised
  float pixelsPerUnit = 100;
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> t, Vec2 pivot = {0.5f, 0.5f});
};

}  // namespace engine
