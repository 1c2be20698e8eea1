#pragma once
// A texture whose pixels the code paints on the CPU (RGBA, straight alpha, rows top to bottom;
// texture coordinates (u, v) run 0..1 from the lower-left corner). Show it with an Image or a
// SpriteRenderer through sprite(): the sprite shares the pixels, so every paint shows at once.
#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"

namespace engine {

class RenderTexture : public Texture, public std::enable_shared_from_this<RenderTexture> {
 public:
  static std::shared_ptr<RenderTexture> create(int width = 512, int height = 512);

  // Fills every pixel with color (transparent by default).
  void clear(Color color = {0, 0, 0, 0});
  // A sprite over the whole texture, pivot at the centre.
  std::shared_ptr<Sprite> sprite();
  // Frees the pixels; painting and drawing a released texture do nothing.
  void release();
  bool created() const { return image.valid(); }
  // Straight-alpha RGBA of the pixel at column x, row y (from the top); zeros outside.
  Color pixel(int x, int y) const;
  // Counts the paints (clear, blit, release), so a renderer can tell an unchanged texture.
  // Code that writes image.rgba in place calls painted(); swapping in another buffer needs not.
  uint64_t paints() const { return paints_; }
  void painted() { ++paints_; }

 private:
  RenderTexture() = default;
  uint64_t paints_ = 0;
};

}  // namespace engine
