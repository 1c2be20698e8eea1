/*
 * Draws world-space renderers in back-to-front order, either into a pixel frame or through a
 * WorldCanvas when one is given. drawWorldRenderers gathers the active renderers, sorts them and
 * hands each the same WorldDrawContext, which carries the mapping from world points to output
 * pixels. A sprite works out its corners in local units, maps them through its transform and that
 * context, and picks its pixels by the size they cover in the output. Its signature hashes the
 * inputs of that drawing, so a change in them can be noticed without drawing.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/CachedCast.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Raster.h"

namespace engine {

void WorldDrawContext::drawPicture(const raster::Quad& q, const Sprite& sprite, const Sprite::Pixels& pixels,
                                   Color tint) const {
  if (canvas)
    canvas->drawPicture(q, sprite, pixels, tint);
  else if (pixels.image)
    raster::drawImage(frame, q, *pixels.image, pixels.rect, tint, bilinear);
}

void WorldDrawContext::fillShape(const raster::Quad& q, Color color, float radius) const {
  if (canvas)
    canvas->fillShape(q, color, radius);
  else
    raster::fillQuad(frame, q, color, radius);
}

void SpriteRenderer::localCorners(Vec2 out[4]) const {
  float w = 0, h = 0;
  Vec2 pivot{0.5f, 0.5f};
  if (sprite) {
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    Rect r = sprite->rect;
    // An empty rectangle stands for the whole texture, the same rule as in Sprite::pixelsFor, so
    // size and picture agree.
    if ((r.width <= 0 || r.height <= 0) && sprite->texture)
      r = {0, 0, static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())};
    w = r.width / ppu;
    h = r.height / ppu;
    pivot = sprite->pivot;
  }
  // The pivot lands on the local origin: 200 x 100 pixels at 100 per unit with a centred pivot
  // span x -1 to 1 and y -0.5 to 0.5.
  float x0 = -pivot.x * w, x1 = (1 - pivot.x) * w, y0 = -pivot.y * h, y1 = (1 - pivot.y) * h;
  out[0] = {x0, y0};
  out[1] = {x0, y1};
  out[2] = {x1, y1};
  out[3] = {x1, y0};
}

void SpriteRenderer::draw(WorldDrawContext& ctx) const {
  if (!sprite || !sprite->texture || !sprite->texture->image.valid() || color.a <= 0) return;
  Vec2 c[4];
  localCorners(c);
  // Mirroring about the pivot turns the quad over, which flips the picture with it.
  float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  auto px = [&](Vec2 l) { return ctx.toPixels(transform().transformPoint({l.x * sx, l.y * sy, 0})); };
  // Three corners are enough, as the quad is an origin with two edges; ey runs down the left side
  // because picture rows start at the top.
  Vec2 ul = px(c[1]), ur = px(c[2]), ll = px(c[0]);
  Vec2 ex = ur - ul, ey = ll - ul;
  Sprite::Pixels pixels = sprite->pixelsFor(ex.length(), ey.length());
  if (!pixels.image) return;
  ctx.drawPicture({ul, ex, ey}, *sprite, pixels, color);
}

bool SpriteRenderer::addSignature(FrameHasher& h) const {
  // Whatever draw reads from the sprite must be hashed here too, or a change to it could leave the
  // old picture showing.
  addPlacement(h, transform());
  h.add(color);
  h.add(flipX);
  h.add(flipY);
  const Sprite* s = sprite.get();
  h.add(s);
  if (s) {
    addTexture(h, s->texture.get());
    h.add(s->rect);
    h.add(s->pivot);
    h.add(s->pixelsPerUnit);
  }
  return true;
}

void drawWorldRenderers(World& world, const Camera& camera, PixelImage& frame, std::function<Vec2(Vec2)> screenToPixels,
                        float pixelsPerScreenPixel, bool bilinear, WorldCanvas* canvas) {
  struct Item {
    WorldRenderer* renderer;
    size_t order;
  };
  // Kept across frames: drawing a steady set of renderers allocates nothing.
  thread_local std::vector<Item> items;
  items.clear();
  world.anyActiveObject([&](SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* r = cachedCast<WorldRenderer>(c.get()); r && r->isActiveAndEnabled())
        items.push_back({r, items.size()});
    return false;
  });
  if (items.empty()) return;
  // Lower sortingOrder draws first, then larger z; the gathering order settles ties, so equal
  // renderers don't swap between frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tuple(a.renderer->sortingOrder, -a.renderer->transform().position().z, a.order) <
           std::tuple(b.renderer->sortingOrder, -b.renderer->transform().position().z, b.order);
  });
  Vec2 screen = world.app().screenSize();
  // orthographicSize is half the view's height: 5 on a 1080-pixel-high screen gives 108 screen
  // pixels per unit.
  float unitsToScreen = camera.orthographicSize > 0 ? screen.y / (2 * camera.orthographicSize) : 0;
  WorldDrawContext ctx{frame, [&](Vec3 p) { return screenToPixels(camera.worldToScreenPoint(p).xy()); },
                       unitsToScreen * pixelsPerScreenPixel, bilinear, canvas};
  for (auto& it : items) world.guard("world renderer draw", [&] { it.renderer->draw(ctx); });
  // Drops the raw renderer pointers but keeps the vector's capacity for the next frame.
  items.clear();
}

}  // namespace engine
