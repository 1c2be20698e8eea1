#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

namespace engine {

Vec2 SoftwareRenderer::Viewport::toPixels(Vec2 ref) const {
  return {x + ref.x * scale, y + (reference.y - ref.y) * scale};
}

Vec2 SoftwareRenderer::Viewport::toReference(Vec2 p) const {
  float s = scale > 0 ? scale : 1;
  return {(p.x - x) / s, reference.y - (p.y - y) / s};
}

SoftwareRenderer::Viewport SoftwareRenderer::viewportFor(int width, int height) {
  Viewport v;
  v.reference = Transform::rootRectSize();
  v.width = std::max(width, 0);
  v.height = std::max(height, 0);
  if (v.reference.x <= 0 || v.reference.y <= 0) return v;
  v.scale = std::min(v.width / v.reference.x, v.height / v.reference.y);
  v.x = (v.width - v.reference.x * v.scale) / 2;
  v.y = (v.height - v.reference.y * v.scale) / 2;
  return v;
}

SoftwareRenderer::SoftwareRenderer() : SoftwareRenderer(Options{}) {}

SoftwareRenderer::SoftwareRenderer(Options options)
    : options_(std::move(options)), text_(options_.fontFile, options_.fontFace) {}

SoftwareRenderer::~SoftwareRenderer() = default;

int SoftwareRenderer::addOverlay(Overlay overlay, OverlayState state) {
  overlays_.emplace_back(nextOverlay_, std::move(overlay));
  if (state) overlayStates_.emplace_back(nextOverlay_, std::move(state));
  return nextOverlay_++;
}

void SoftwareRenderer::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
  std::erase_if(overlayStates_, [id](const auto& o) { return o.first == id; });
}

namespace {

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(Color c) { add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }
  void add(Vec2 v) { add(std::array<float, 2>{v.x, v.y}); }
};

bool hasWorldRenderers(World& world) {
  bool any = false;
  world.forEachObject([&](SceneObject& o) {
    if (any || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* r = dynamic_cast<WorldRenderer*>(c.get()); r && r->isActiveAndEnabled()) any = true;
  });
  return any;
}

}  // namespace

uint64_t SoftwareRenderer::signature(World& world, int width, int height) const {
  if (overlayStates_.size() != overlays_.size() || hasWorldRenderers(world)) return 0;
  Hasher h;
  h.add(width);
  h.add(height);
  for (const auto& [id, state] : overlayStates_) h.add(state());
  Camera* camera = Camera::main(world);
  h.add(camera ? camera->background : options_.background);
  for (const UiDrawItem& item : items_) {
    h.add(item.graphic);
    for (const Vec2& c : item.corners) h.add(c);
    h.add(item.unitsToReference);
    h.add(item.graphic->color);
    if (auto* image = dynamic_cast<Image*>(item.graphic)) {
      const Sprite* sprite = image->sprite.get();
      h.add(sprite);
      if (sprite) {
        if (dynamic_cast<const RenderTexture*>(sprite->texture.get())) return 0;  // drawn into as it shows
        h.add(sprite->texture.get());
        h.add(std::array<float, 4>{sprite->rect.x, sprite->rect.y, sprite->rect.width, sprite->rect.height});
      }
      h.add(image->imageType);
      h.add(image->fillAmount);
      h.add(image->preserveAspect);
    } else if (auto* label = dynamic_cast<Text*>(item.graphic)) {
      h.add(std::hash<std::string_view>{}(label->text));
      h.add(std::hash<std::string_view>{}(label->font));
      h.add(label->fontSize);
      h.add(label->alignment);
    }
  }
  return h.h == 0 ? 1 : h.h;
}

const PixelImage* SoftwareRenderer::renderIfChanged(World& world, int width, int height) {
  drawList_.collect(world, items_);
  const uint64_t sig = signature(world, width, height);
  if (sig != 0 && sig == lastSignature_ && frame_.valid()) return nullptr;
  draw(world, width, height);
  lastSignature_ = sig;
  return &frame_;
}

const PixelImage& SoftwareRenderer::render(World& world, int width, int height) {
  drawList_.collect(world, items_);
  draw(world, width, height);
  lastSignature_ = 0;
  return frame_;
}

void SoftwareRenderer::draw(World& world, int width, int height) {
  viewport_ = viewportFor(width, height);
  frame_.width = viewport_.width;
  frame_.height = viewport_.height;
  frame_.rgba.resize(static_cast<size_t>(frame_.width) * static_cast<size_t>(frame_.height) * 4);
  raster::clear(frame_, options_.letterbox);
  Camera* camera = Camera::main(world);
  Color back = camera ? camera->background : options_.background;
  back.a = 1;
  Vec2 tl = viewport_.toPixels({0, viewport_.reference.y}), br = viewport_.toPixels({viewport_.reference.x, 0});
  int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
  raster::fillRect(frame_, x0, y0, static_cast<int>(std::lround(br.x)) - x0, static_cast<int>(std::lround(br.y)) - y0,
                   back);

  // World-space renderers (SpriteRenderer, LineRenderer) draw here, before the canvases,
  // through Camera::main's worldToScreenPoint and ordered by sorting layer and order.
  if (camera) {
    Vec2 screen = world.app().screenSize(), ref = viewport_.reference;
    Vec2 toRef{screen.x > 0 ? ref.x / screen.x : 1, screen.y > 0 ? ref.y / screen.y : 1};
    drawWorldRenderers(
        world, *camera, frame_, [&](Vec2 s) { return viewport_.toPixels(s * toRef); }, toRef.y * viewport_.scale,
        options_.bilinear);
  }

  for (const UiDrawItem& item : items_) {
    if (auto* image = dynamic_cast<Image*>(item.graphic))
      drawImage(*image, item);
    else if (auto* label = dynamic_cast<Text*>(item.graphic))
      drawTextQuad(label->text, quadOf(item.corners),
                   static_cast<int>(std::lround(label->fontSize * item.unitsToReference * viewport_.scale)),
                   label->alignment, label->color, label->font);
  }

  for (size_t i = 0; i < overlays_.size(); ++i) {
    Overlay fn = overlays_[i].second;  // an overlay may remove itself
    fn(*this);
  }
}

raster::Quad SoftwareRenderer::quadOf(const Vec2 corners[4]) const {
  Vec2 ul = viewport_.toPixels(corners[1]);
  return {ul, viewport_.toPixels(corners[2]) - ul, viewport_.toPixels(corners[0]) - ul};
}

raster::Quad SoftwareRenderer::quadOf(Rect ref) const {
  Vec2 ul = viewport_.toPixels({ref.x, ref.y + ref.height});
  return {ul, {ref.width * viewport_.scale, 0}, {0, ref.height * viewport_.scale}};
}

void SoftwareRenderer::drawImage(const Image& image, const UiDrawItem& item) {
  float fill = image.imageType == Image::Filled ? clamp01(image.fillAmount) : 1.0f;
  if (fill <= 0 || image.color.a <= 0) return;
  raster::Quad q = quadOf(item.corners);
  if (image.sprite && image.sprite->texture && image.sprite->texture->image.valid()) {
    drawSpriteQuad(*image.sprite, q, image.color, image.preserveAspect, fill);
    return;
  }
  float radius = std::min(std::min(q.ex.length(), q.ey.length()) * options_.panelRadius,
                          options_.maxPanelRadius * item.unitsToReference * viewport_.scale);
  q.ex = q.ex * fill;
  raster::fillQuad(frame_, q, image.color, radius);
}

void SoftwareRenderer::drawSpriteQuad(const Sprite& sprite, raster::Quad q, Color tint, bool preserveAspect,
                                      float fill) {
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0) return;
  if (preserveAspect) {
    Sprite::Pixels natural = sprite.pixelsFor(0, 0);
    if (!natural.image) return;
    float aspect = natural.rect.width / natural.rect.height;
    if (w / h > aspect) {
      float nw = h * aspect;
      q.origin = q.origin + q.ex * ((w - nw) / 2 / w);
      q.ex = q.ex * (nw / w);
      w = nw;
    } else {
      float nh = w / aspect;
      q.origin = q.origin + q.ey * ((h - nh) / 2 / h);
      q.ey = q.ey * (nh / h);
      h = nh;
    }
  }
  // Pixels for the size the whole sprite covers; a fill crops them afterwards.
  Sprite::Pixels px = sprite.pixelsFor(w, h);
  if (!px.image) return;
  Rect src = px.rect;
  q.ex = q.ex * fill;
  src.width *= fill;
  raster::drawImage(frame_, q, *px.image, src, tint, options_.bilinear);
}

void SoftwareRenderer::drawTextQuad(std::string_view text, raster::Quad q, int pixelSize, int alignment, Color color,
                                    std::string_view font) {
  if (text.empty() || color.a <= 0 || pixelSize <= 0) return;
  pixelSize = std::min(pixelSize, 1024);
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0) return;
  alignment = std::clamp(alignment, 0, 8);
  int col = alignment % 3, row = alignment / 3;
  // Wrap at the rectangle's width unless it is narrower than a glyph.
  int wrap = w >= pixelSize ? static_cast<int>(w) : 0;
  const raster::Mask* mask = text_.render(text, pixelSize, wrap, col, font);
  if (!mask) return;
  Vec2 ux = q.ex * (1 / w), uy = q.ey * (1 / h);
  float ox = col * (w - mask->width) / 2, oy = row * (h - mask->height) / 2;
  Vec2 origin = q.origin + ux * ox + uy * oy;
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x > 0 && q.ey.y > 0) origin = {std::round(origin.x), std::round(origin.y)};
  raster::drawMask(frame_, {origin, ux * static_cast<float>(mask->width), uy * static_cast<float>(mask->height)}, *mask,
                   color);
}

void SoftwareRenderer::runOverlays(OverlaySink& sink, int width, int height) {
  viewport_ = viewportFor(width, height);
  sink_ = &sink;
  for (size_t i = 0; i < overlays_.size(); ++i) {
    Overlay fn = overlays_[i].second;
    fn(*this);
  }
  sink_ = nullptr;
}

void SoftwareRenderer::fillPanel(Rect ref, Color color, float radius) {
  if (sink_) return sink_->fillPanel(ref, color, radius);
  raster::fillQuad(frame_, quadOf(ref), color, radius * viewport_.scale);
}

void SoftwareRenderer::drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color) {
  if (sink_) return sink_->drawText(text, ref, fontSize, alignment, color);
  drawTextQuad(text, quadOf(ref), static_cast<int>(std::lround(fontSize * viewport_.scale)), alignment, color);
}

void SoftwareRenderer::drawSprite(const Sprite& sprite, Rect ref, Color tint) {
  if (sink_) return sink_->drawSprite(sprite, ref, tint);
  if (sprite.texture && sprite.texture->image.valid()) drawSpriteQuad(sprite, quadOf(ref), tint, false, 1);
}

Vec2 SoftwareRenderer::measureText(std::string_view text, int fontSize) {
  float s = viewport_.scale > 0 ? viewport_.scale : 1;
  const raster::Mask* mask = text_.render(text, static_cast<int>(std::lround(fontSize * s)), 0, 0);
  if (!mask) return {};
  return {mask->width / s, mask->height / s};
}

}  // namespace engine
