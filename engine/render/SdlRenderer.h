#pragma once
// Draws the frame SoftwareRenderer draws, through an SDL_Renderer (a GPU where there is one).
//
// Same draw list, order, letterbox and straight-alpha source-over blending. Pictures become
// textures once (an SVG picture once per raster size), texts once per run, panels once per
// shape (anti-aliased rounded rectangles rasterised by the software primitives and tinted by
// the vertex colour); upright quads are texture copies, turned ones go through
// SDL_RenderGeometry. Render textures (video, painting) are uploaded each frame they show. World
// sprites draw from their pictures' textures; world shapes (lines) are triangles with a one-pixel
// fading rim for anti-aliasing. Overlays draw through the reference renderer's calls. Textures
// not used for a while are freed, and beyond kMaxTextureBytes the least recently drawn. renderIfChanged skips a frame
// that would come out as the last.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/media/PixelImage.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class World;
class Sprite;
class Image;

class SdlRenderer : public SoftwareRenderer::OverlaySink, public WorldCanvas {
 public:
  // Draws on target (not owned) with reference's options, text and overlays.
  SdlRenderer(SDL_Renderer* target, SoftwareRenderer& reference);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the frame at width x height on the target; the caller presents it.
  void render(World& world, int width, int height);
  // Draws the frame unless it would come out as the last one drawn (false then, nothing drawn).
  // What counts: the output size, the camera's background, every UI graphic's corners, colour,
  // sprite, fill and text, render textures' paints, the world renderers and the camera, and
  // what the overlays draw.
  bool renderIfChanged(World& world, int width, int height);
  // The target's pixels (RGBA, rows top to bottom); invalid when SDL cannot read them.
  PixelImage readPixels(int width, int height) const;
  size_t cachedTextures() const { return pictures_.size() + texts_.size() + panels_.size(); }
  // Texture bytes kept after the last sweep (at most kMaxTextureBytes but for one frame's own).
  static constexpr size_t kMaxTextureBytes = size_t{128} << 20;
  size_t cachedTextureBytes() const { return textureBytes_; }

  void fillPanel(Rect ref, Color color, float radius) override;
  void drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color) override;
  void drawSprite(const Sprite& sprite, Rect ref, Color tint) override;
  void drawPicture(const raster::Quad& q, const Sprite& sprite, const Sprite::Pixels& pixels, Color tint) override;
  void fillShape(const raster::Quad& q, Color color, float radius) override;

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::weak_ptr<const void> owner;  // a picture's pixels: recreated once they are gone
    const void* data = nullptr;
    uint64_t used = 0;
    size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
  };

  void drawImage(const Image& image, const UiDrawItem& item);
  void drawSpriteQuad(const Sprite& sprite, raster::Quad q, Color tint, bool preserveAspect, float fill);
  void drawTextQuad(std::string_view text, raster::Quad q, int pixelSize, int alignment, Color color,
                    std::string_view font = {});
  void fillQuad(const raster::Quad& q, Color color, float radius);
  void draw(World& world, int width, int height);
  void drawWorld(World& world);
  // The texture of a sprite's pixels, uploaded when they are new or painted as they show.
  const Cached* pictureTexture(const Sprite& sprite, const Sprite::Pixels& px);
  // A hash of what the overlays draw, or 0 when it cannot be told.
  uint64_t overlaySignature(int width, int height);
  // Draws texture's sub-rectangle (texels, y from the top) over the quad, times colour.
  void quad(SDL_Texture* texture, int tw, int th, const raster::Quad& q, Rect src, Color color);
  SDL_Texture* upload(const PixelImage& image, SDL_Texture* reuse, int& w, int& h, bool linear);
  void sweep();

  SDL_Renderer* target_;
  SoftwareRenderer& reference_;
  UiDrawListBuilder drawList_;
  std::vector<UiDrawItem> items_;
  SoftwareRenderer::Viewport viewport_;
  uint64_t frame_ = 0;
  std::unordered_map<const void*, Cached> pictures_;  // by the pixels drawn from
  std::unordered_map<std::string, Cached> texts_;
  std::unordered_map<uint64_t, Cached> panels_;  // by size, radius and offset within a pixel
  std::string key_;
  bool warnedLarge_ = false;
  PixelImage scratch_;
  PixelImage noFrame_;  // world renderers draw through this as a canvas, never into a frame
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  uint64_t lastSignature_ = 0;
  size_t textureBytes_ = 0;  // as of the last sweep
  class OverlayHasher;
};

}  // namespace engine
