#pragma once
// Textures and the sprites cut from them.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"
#include "engine/media/SvgImage.h"

namespace engine {

// A bitmap, or an SVG picture. image always holds pixels at the natural size, so sizes and
// layout read the same for both; svg, when set, gives sharper pixels at the size drawn.
class Texture : public Asset {
 public:
  PixelImage image;
  std::shared_ptr<SvgImage> svg;
  int width() const { return image.width; }
  int height() const { return image.height; }
};

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;               // pixels in the texture, y from the bottom row
  Vec2 pivot{0.5f, 0.5f};  // normalised
  float pixelsPerUnit = 100;
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> t, Vec2 pivot = {0.5f, 0.5f});

  // What to draw the sprite from when it covers about width x height output pixels: the pixels
  // and the sprite's rectangle in them (y from the top row). A bitmap gives its own pixels; an
  // SVG picture gives a raster made at that size (cached by the picture). Any backend can use it.
  struct Pixels {
    const PixelImage* image = nullptr;       // null when there is nothing to draw
    std::shared_ptr<const PixelImage> keep;  // holds a raster alive while it is drawn
    Rect rect;
  };
  Pixels pixelsFor(float width, float height) const;
};

}  // namespace engine
