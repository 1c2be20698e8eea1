#pragma once
// World-space renderers, drawn through the main camera before the canvases.
//
// Order: sortingOrder (low first), then farther objects first (larger world z), then hierarchy
// order. sortingLayerName is kept for scene files; layers do not change the order.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/PixelImage.h"
#include "engine/render/Raster.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
struct FrameHasher;

// Another backend's drawing calls for world renderers, in frame pixels (y down).
class WorldCanvas {
 public:
  virtual ~WorldCanvas() = default;
  // sprite's pixels (as pixelsFor gave them) over the quad, times tint.
  virtual void drawPicture(const raster::Quad& q, const Sprite& sprite, const Sprite::Pixels& pixels, Color tint) = 0;
  // The quad filled, edges anti-aliased, corners rounded with radius pixels.
  virtual void fillShape(const raster::Quad& q, Color color, float radius) = 0;
};

// Where a world renderer draws: the frame (or a canvas) and the mapping of world points to its pixels.
struct WorldDrawContext {
  PixelImage& frame;
  std::function<Vec2(Vec3)> toPixels;  // world point -> frame pixels (y down)
  float pixelsPerUnit = 1;             // frame pixels per world unit
  bool bilinear = true;
  WorldCanvas* canvas = nullptr;  // when set, drawing goes there instead of the frame

  void drawPicture(const raster::Quad& q, const Sprite& sprite, const Sprite::Pixels& pixels, Color tint) const;
  void fillShape(const raster::Quad& q, Color color, float radius) const;
};

class WorldRenderer : public Component {
 public:
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  virtual void draw(WorldDrawContext& ctx) const = 0;
  // Adds everything draw depends on apart from the camera (transform, state, pictures) to h;
  // false when it cannot be told, which makes every frame draw.
  virtual bool addSignature(FrameHasher& h) const = 0;
};

// A sprite in the object's plane: sprite.rect / pixelsPerUnit world units around its pivot,
// scaled and turned by the transform, tinted by color; flipX/flipY mirror it about the pivot.
class SpriteRenderer : public WorldRenderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;

  // Local corners: lower-left, upper-left, upper-right, lower-right (before flipping).
  void localCorners(Vec2 out[4]) const;
  void draw(WorldDrawContext& ctx) const override;
  bool addSignature(FrameHasher& h) const override;
};

// Draws every active world renderer of the world through camera onto frame. screenToPixels maps
// the camera's screen points (worldToScreenPoint) to frame pixels, which are pixelsPerScreenPixel
// times larger. With a canvas they draw through it instead.
void drawWorldRenderers(World& world, const Camera& camera, PixelImage& frame, std::function<Vec2(Vec2)> screenToPixels,
                        float pixelsPerScreenPixel, bool bilinear, WorldCanvas* canvas = nullptr);

}  // namespace engine
