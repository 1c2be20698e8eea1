/*
 * Renders the frame on the CPU into frame_ and, where it can, repaints only what changed. Items
 * get a hash and bounds in next_; renderIfChanged compares them with drawn_, the list of the frame
 * before, and changedBoxes turns the differences into boxes that do not overlap. draw calls
 * drawBox for each box with clip_ set to it, then swaps the two lists. placeSprite and placeText
 * work out positions apart from the painting, so that bounds and cover tests agree with what is
 * drawn. Overlays draw through this object's own methods, which runOverlays can divert to another
 * sink.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/CachedCast.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

namespace engine {

// Flips y, as reference space runs upwards and pixels downwards: with height 600 and scale 2, y =
// 600 lands on the viewport's top row and y = 0 lands 1200 below.
Vec2 SoftwareRenderer::Viewport::toPixels(Vec2 ref) const {
  return {x + ref.x * scale, y + (reference.y - ref.y) * scale};
}

Vec2 SoftwareRenderer::Viewport::toReference(Vec2 p) const {
  // An empty output has scale 0; using 1 instead avoids the division by zero.
  float s = scale > 0 ? scale : 1;
  return {(p.x - x) / s, reference.y - (p.y - y) / s};
}

SoftwareRenderer::Viewport SoftwareRenderer::viewportFor(int width, int height) {
  Viewport v;
  v.reference = Transform::rootRectSize();
  v.width = std::max(width, 0);
  v.height = std::max(height, 0);
  if (v.reference.x <= 0 || v.reference.y <= 0) return v;
  // The smaller ratio keeps the entire reference visible. For 800 x 600 in 1000 x 600 the ratios
  // are 1.25 and 1, so scale is 1 and x becomes 100, a bar on either side.
  v.scale = std::min(v.width / v.reference.x, v.height / v.reference.y);
  v.x = (v.width - v.reference.x * v.scale) / 2;
  v.y = (v.height - v.reference.y * v.scale) / 2;
  return v;
}

SoftwareRenderer::SoftwareRenderer() : SoftwareRenderer(Options{}) {}

// text_ reads options_, not the parameter, which has been moved from by then. This needs options_
// to be declared before text_.
SoftwareRenderer::SoftwareRenderer(Options options)
    : options_(std::move(options)), text_(options_.fontFile, options_.fontFace) {}

SoftwareRenderer::~SoftwareRenderer() = default;

// An overlay added without a state makes the two lists differ in length, and frameSignature then
// gives up on comparing frames.
int SoftwareRenderer::addOverlay(Overlay overlay, OverlayState state) {
  overlays_.emplace_back(nextOverlay_, std::move(overlay));
  if (state) overlayStates_.emplace_back(nextOverlay_, std::move(state));
  return nextOverlay_++;
}

void SoftwareRenderer::removeOverlay(int id) {
  // Id 0 marks an overlay removed during a run, so it cannot name a live one.
  if (id <= 0) return;
  std::erase_if(overlayStates_, [id](const auto& o) { return o.first == id; });
  if (runningOverlays_ == 0) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
    return;
  }
  // Still running, perhaps this very one: it is skipped from now on and goes after the run.
  for (auto& o : overlays_)
    if (o.first == id) o.first = 0;
}

// Running counts nested runs and its destructor counts down even when an overlay throws. The
// outermost run is the one that erases the overlays marked 0.
void SoftwareRenderer::callOverlays() {
  struct Running {
    SoftwareRenderer& r;
    explicit Running(SoftwareRenderer& r) : r(r) { ++r.runningOverlays_; }
    ~Running() {
      if (--r.runningOverlays_ == 0) std::erase_if(r.overlays_, [](const auto& o) { return o.first == 0; });
    }
  } running(*this);
  // By index: overlays added meanwhile run too, and a deque keeps the running one in place.
  for (size_t i = 0; i < overlays_.size(); ++i)
    if (overlays_[i].first != 0) overlays_[i].second(*this);
}

// Covers what lies outside the UI items, which are hashed one by one in itemHash. 0 means "cannot
// tell", so a real hash of 0 becomes 1.
uint64_t SoftwareRenderer::frameSignature(World& world, int width, int height) const {
  if (overlayStates_.size() != overlays_.size()) return 0;
  FrameHasher h;
  h.add(width);
  h.add(height);
  if (!addWorldRenderers(h, world)) return 0;
  for (const auto& [id, state] : overlayStates_) h.add(state());
  Camera* camera = Camera::main(world);
  h.add(camera ? camera->background : options_.background);
  return h.h == 0 ? 1 : h.h;
}

// An item that cannot be hashed gets 0, which the comparisons treat as changed.
uint64_t SoftwareRenderer::itemHash(const UiDrawItem& item) const {
  FrameHasher h;
  if (!addDrawItem(h, item)) return 0;
  return h.h == 0 ? 1 : h.h;
}

// Reads viewport_, so that must be set for this frame first. Size 20 with a unit factor of 1 and
// scale 1.5 gives 30 pixels.
int SoftwareRenderer::textPixels(const Text& label, const UiDrawItem& item) const {
  return static_cast<int>(std::lround(label.fontSize * item.unitsToReference * viewport_.scale));
}

// Text is measured by its laid-out mask, because it may stick out of its rectangle. Text with
// nothing to show gets an empty box and causes no redraw.
raster::Box SoftwareRenderer::itemBounds(const UiDrawItem& item) {
  const raster::Quad q = quadOf(item.corners);
  if (auto* label = dynamic_cast<Text*>(item.graphic)) {
    TextPlacement t = placeText(label->text, q, textPixels(*label, item), label->alignment, label->font);
    return t.mask ? raster::boundsOf(t.quad, 1) : raster::Box{0, 0, 0, 0};
  }
  return raster::boundsOf(q, 2);
}

namespace {

bool anyWorldRenderer(World& world) {
  return world.anyActiveObject([](SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* r = cachedCast<WorldRenderer>(c.get()); r && r->isActiveAndEnabled()) return true;
    return false;
  });
}

}  // namespace

// Returns null when the frame in hand still holds, otherwise the frame, with the repainted boxes
// in redrawn_.
const PixelImage* SoftwareRenderer::renderIfChanged(World& world, int width, int height) {
  drawList_.collect(world, items_);
  viewport_ = viewportFor(width, height);
  const uint64_t sig = frameSignature(world, width, height);
  // True when size, world, overlays and background match the last frame. The items may still
  // differ.
  const bool same = sig != 0 && sig == lastSignature_ && frame_.valid() && frame_.width == viewport_.width &&
                    frame_.height == viewport_.height;
  next_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) next_[i].hash = itemHash(items_[i]);
  lastSignature_ = sig;
  // changedBoxes runs only when same holds, for the old bounds it reuses belong to the same
  // viewport. If it returns false the whole frame is drawn below.
  if (same && options_.partialRedraw && changedBoxes(redrawn_)) {
    if (redrawn_.empty()) return nullptr;
    // A piece is redrawn over the camera's background; world renderers draw whole frames only,
    // so with any on screen the frame is drawn whole.
    if (!Camera::main(world) || !anyWorldRenderer(world)) {
      draw(world, width, height, false);
      return &frame_;
    }
  }
  if (same && !options_.partialRedraw) {
    // Without partial redraw one differing item is enough to repaint everything.
    bool changed = drawn_.size() != next_.size();
    for (size_t i = 0; i < next_.size() && !changed; ++i)
      changed = next_[i].hash == 0 || next_[i].hash != drawn_[i].hash;
    if (!changed) {
      redrawn_.clear();
      return nullptr;
    }
  }
  draw(world, width, height, true);
  return &frame_;
}

// Fills out with the areas to repaint and next_ with this frame's bounds. Returns false when the
// boxes are too many or too large to pay off.
bool SoftwareRenderer::changedBoxes(std::vector<raster::Box>& out) {
  out.clear();
  const raster::Box frame{0, 0, frame_.width, frame_.height};
  auto add = [&](raster::Box b) {
    // A change outside the frame clips to nothing and adds no box.
    b = raster::intersect(b, frame);
    if (b.empty()) return;
    // Boxes stay apart, so no pixel is drawn twice.
    for (size_t i = 0; i < out.size();) {
      if (raster::overlaps(out[i], b)) {
        b = raster::unite(b, out[i]);
        out.erase(out.begin() + static_cast<long>(i));
        // The merged box is larger and may now touch boxes already passed, so the search starts
        // over.
        i = 0;
      } else {
        ++i;
      }
    }
    out.push_back(b);
  };
  // Items match in order: a common head, a common tail, and between them pairs by position when
  // both runs are as long (any other change redraws both runs).
  const size_t n = drawn_.size(), m = next_.size();
  // Old A B C D against new A X C D gives head 1 and tail 2, leaving B and X as a pair. Old A B
  // against new A X B leaves X with no partner, so the lists are not paired.
  size_t head = 0, tail = 0;
  auto same = [&](size_t a, size_t b) { return next_[b].hash != 0 && drawn_[a].hash == next_[b].hash; };
  while (head < n && head < m && same(head, head)) ++head;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  // Equal hashes in an unchanged viewport mean equal bounds, which spares laying out the text
  // again.
  for (size_t i = 0; i < head; ++i) next_[i].bounds = drawn_[i].bounds;
  for (size_t i = 0; i < tail; ++i) next_[m - 1 - i].bounds = drawn_[n - 1 - i].bounds;
  const bool paired = n - head - tail == m - head - tail;
  for (size_t i = head; i < m - tail; ++i) {
    const size_t old = head + (i - head);
    if (paired && same(old, i)) {
      next_[i].bounds = drawn_[old].bounds;
      continue;
    }
    next_[i].bounds = itemBounds(items_[i]);
    // The new place has to be painted and the old one uncovered, so a paired item that moved adds
    // both.
    add(next_[i].bounds);
    if (paired) add(drawn_[old].bounds);
  }
  if (!paired)
    for (size_t i = head; i < n - tail; ++i) add(drawn_[i].bounds);
  // Redrawing most of the frame in pieces costs more than drawing it whole.
  long long area = 0;
  for (const raster::Box& b : out) area += static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
  // At most 16 boxes and less than 70 percent of the frame: for 1000 x 1000 the area must stay
  // below 700000.
  return out.size() <= 16 && area * 10 < static_cast<long long>(frame_.width) * frame_.height * 7;
}

const PixelImage& SoftwareRenderer::render(World& world, int width, int height) {
  drawList_.collect(world, items_);
  viewport_ = viewportFor(width, height);
  // draw writes bounds into next_ by item index, so the list needs one entry per item.
  next_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) next_[i].hash = itemHash(items_[i]);
  draw(world, width, height, true);
  // No signature was taken here, so the next renderIfChanged draws a whole frame.
  lastSignature_ = 0;
  return frame_;
}

// With whole false, redrawn_ and the bounds in next_ must come from changedBoxes; otherwise both
// are set up here.
void SoftwareRenderer::draw(World& world, int width, int height, bool whole) {
  viewport_ = viewportFor(width, height);
  if (whole) {
    frame_.width = viewport_.width;
    frame_.height = viewport_.height;
    // Old pixels may remain at this point, as drawBox starts from an opaque background or from an
    // item that covers the box.
    frame_.rgba.resize(static_cast<size_t>(frame_.width) * static_cast<size_t>(frame_.height) * 4);
    for (size_t i = 0; i < items_.size(); ++i) next_[i].bounds = itemBounds(items_[i]);
    redrawn_.assign(1, {0, 0, frame_.width, frame_.height});
  }
  Camera* camera = Camera::main(world);
  for (const raster::Box& box : redrawn_) drawBox(world, camera, box, whole);
  clip_ = {};
  // Has to wait until the last box is done, since drawBox reads next_. From here on this frame's
  // hashes and bounds are what the next one is compared with.
  std::swap(drawn_, next_);
  pictures_.endFrame();
}

// Repaints one box from the bottom up: background, world renderers, items, then overlays, with
// clip_ holding the drawing inside it.
void SoftwareRenderer::drawBox(World& world, Camera* camera, raster::Box box, bool withWorld) {
  clip_ = box;
  const bool partial = !withWorld;
  // The last item that hides the whole box is where drawing starts.
  size_t first = 0;
  // The search runs from the top item down. The test on bounds goes first because it is cheap,
  // while hides has to place the picture.
  bool hidden = false;
  if (options_.skipHidden)
    for (size_t i = items_.size(); i-- > 0 && !hidden;)
      if (raster::contains(next_[i].bounds, box) && hides(items_[i], box)) {
        first = i;
        hidden = true;
      }
  // When an item covers the box, the background and world renderers would not be seen and are
  // skipped along with the items below it.
  if (!hidden) {
    Color back = camera ? camera->background : options_.background;
    back.a = 1;
    Vec2 tl = viewport_.toPixels({0, viewport_.reference.y}), br = viewport_.toPixels({viewport_.reference.x, 0});
    const raster::Box canvas{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                             static_cast<int>(std::lround(br.x)), static_cast<int>(std::lround(br.y))};
    // The letterbox needs painting only where the box reaches outside the canvas.
    if (!raster::contains(canvas, box)) raster::clear(frame_, options_.letterbox, box);
    raster::fillRect(frame_, canvas.x0, canvas.y0, canvas.x1 - canvas.x0, canvas.y1 - canvas.y0, back, box);

    // World-space renderers (SpriteRenderer, LineRenderer) draw here, before the canvases,
    // through Camera::main's worldToScreenPoint and ordered by sorting layer and order.
    if (camera && withWorld) {
      Vec2 screen = world.app().screenSize(), ref = viewport_.reference;
      Vec2 toRef{screen.x > 0 ? ref.x / screen.x : 1, screen.y > 0 ? ref.y / screen.y : 1};
      drawWorldRenderers(
          world, *camera, frame_, [&](Vec2 s) { return viewport_.toPixels(s * toRef); }, toRef.y * viewport_.scale,
          options_.bilinear);
    }
  }

  for (size_t i = first; i < items_.size(); ++i) {
    // In a partial redraw, items that do not reach the box are passed over.
    if (partial && !raster::overlaps(next_[i].bounds, box)) continue;
    const UiDrawItem& item = items_[i];
    if (auto* image = dynamic_cast<Image*>(item.graphic))
      drawImage(*image, item);
    else if (auto* label = dynamic_cast<Text*>(item.graphic))
      drawTextQuad(label->text, quadOf(item.corners), textPixels(*label, item), label->alignment, label->color,
                   label->font);
  }

  // Runs once per box, so an overlay may be called several times in one frame; clipping keeps each
  // pass to its own box.
  callOverlays();
}

// A false answer merely costs the shortcut, so doubtful cases return false: tinted alpha below 1,
// a partial fill, a turned quad or a render texture.
bool SoftwareRenderer::hides(const UiDrawItem& item, raster::Box box) {
  auto* image = dynamic_cast<Image*>(item.graphic);
  if (!image || !image->sprite || !image->sprite->texture || !(image->color.a >= 1) ||
      (image->imageType == Image::Filled && image->fillAmount < 1))
    return false;
  SpritePlacement p;
  if (!placeSprite(*image->sprite, quadOf(item.corners), image->preserveAspect, 1, p) || !p.picture ||
      !p.picture->opaque)
    return false;
  // The picture's own offset counts from the origin's whole pixel: ox 10, x 0 and width 100 cover
  // the columns 10 up to but not including 110.
  const int left = p.ox + p.picture->x, top = p.oy + p.picture->y;
  return raster::contains({left, top, left + p.picture->width, top + p.picture->height}, box);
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
  // Taken before the fill narrows the quad, so the corners of a bar keep their size as it fills,
  // as far as the shape has room for them.
  float radius = std::min(std::min(q.ex.length(), q.ey.length()) * options_.panelRadius,
                          options_.maxPanelRadius * item.unitsToReference * viewport_.scale);
  q.ex = q.ex * fill;
  raster::fillQuad(frame_, q, image.color, radius, clip_);
}

// Works out where a sprite lands and which pixels it shows, without drawing. False means nothing
// can be drawn; a null picture on success means the source has to be sampled directly.
bool SoftwareRenderer::placeSprite(const Sprite& sprite, raster::Quad q, bool preserveAspect, float fill,
                                   SpritePlacement& out) {
  if (!sprite.texture || !sprite.texture->image.valid()) return false;
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0) return false;
  if (preserveAspect) {
    Sprite::Pixels natural = sprite.pixelsFor(0, 0);
    if (!natural.image) return false;
    // The unsized request serves for the proportions alone.
    float aspect = natural.rect.width / natural.rect.height;
    if (w / h > aspect) {
      // For a 300 x 100 quad and aspect 2, nw is 200 and the origin moves 50 along the top edge,
      // which centres the picture.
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
  if (!px.image) return false;
  out.rect = px.rect;
  q.ex = q.ex * fill;
  // Shortened by the same factor as the quad, so a fill crops the picture and does not squeeze it.
  out.rect.width *= fill;
  out.src = px.image;
  out.quad = q;
  out.picture = nullptr;
  // Pictures that do not change are drawn from their scaled copy; render textures change as
  // they show, and turned quads sample directly.
  const bool still = !dynamic_cast<const RenderTexture*>(sprite.texture.get());
  // The limit on the origin keeps the conversion to int below in range, and the finite checks keep
  // NaN and infinity away from it.
  if (still && q.ex.y == 0 && q.ey.x == 0 && std::isfinite(q.origin.x) && std::isfinite(q.origin.y) &&
      std::abs(q.origin.x) < 1e7f && std::abs(q.origin.y) < 1e7f) {
    // Splits the origin into a whole pixel and a remainder from 0 up to 1: -3.25 becomes -4 and
    // 0.75. A move by whole pixels leaves the arguments of get unchanged.
    const float fx = std::floor(q.origin.x), fy = std::floor(q.origin.y);
    std::shared_ptr<const void> owner =
        px.keep ? std::shared_ptr<const void>(px.keep) : std::shared_ptr<const void>(sprite.texture);
    out.picture = &pictures_.get(*px.image, owner, out.rect, {q.origin.x - fx, q.origin.y - fy}, {q.ex.x, q.ey.y},
                                 options_.bilinear);
    out.ox = static_cast<int>(fx);
    out.oy = static_cast<int>(fy);
  }
  // Comes last because owner above is made from px.keep. Holding it in out keeps alive the pixels
  // that out.src points to.
  out.keep = std::move(px.keep);
  return true;
}

void SoftwareRenderer::drawSpriteQuad(const Sprite& sprite, raster::Quad q, Color tint, bool preserveAspect,
                                      float fill) {
  SpritePlacement p;
  if (!placeSprite(sprite, q, preserveAspect, fill, p)) return;
  // Both ways clip to the current box; they differ in whether the resampling was done beforehand.
  if (p.picture)
    raster::drawScaled(frame_, *p.picture, p.ox, p.oy, tint, clip_);
  else
    raster::drawImage(frame_, p.quad, *p.src, p.rect, tint, options_.bilinear, clip_);
}

// Lays out text without drawing it. The mask stays null when there is nothing to show, and callers
// test for that.
SoftwareRenderer::TextPlacement SoftwareRenderer::placeText(std::string_view text, raster::Quad q, int pixelSize,
                                                            int alignment, std::string_view font) {
  TextPlacement out;
  if (text.empty() || pixelSize <= 0) return out;
  pixelSize = std::min(pixelSize, 1024);
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0) return out;
  alignment = std::clamp(alignment, 0, 8);
  // Alignment 7 gives column 1 and row 2, centred at the bottom.
  int col = alignment % 3, row = alignment / 3;
  // Wrap at the rectangle's width unless it is narrower than a glyph.
  int wrap = w >= pixelSize ? static_cast<int>(w) : 0;
  const raster::Mask* mask = text_.render(text, pixelSize, wrap, col, font);
  if (!mask) return out;
  Vec2 ux = q.ex * (1 / w), uy = q.ey * (1 / h);
  // Row 0, 1 or 2 takes none, half or all of the spare height: a 20 high mask in 50 starts at 0,
  // 15 or 30.
  float ox = col * (w - mask->width) / 2, oy = row * (h - mask->height) / 2;
  Vec2 origin = q.origin + ux * ox + uy * oy;
  // Whole pixels make each mask pixel fall on one output pixel, which keeps nearest-sampled text
  // crisp.
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x > 0 && q.ey.y > 0) origin = {std::round(origin.x), std::round(origin.y)};
  out.mask = mask;
  out.quad = {origin, ux * static_cast<float>(mask->width), uy * static_cast<float>(mask->height)};
  return out;
}

void SoftwareRenderer::drawTextQuad(std::string_view text, raster::Quad q, int pixelSize, int alignment, Color color,
                                    std::string_view font) {
  if (color.a <= 0) return;
  TextPlacement t = placeText(text, q, pixelSize, alignment, font);
  if (t.mask) raster::drawMask(frame_, t.quad, *t.mask, color, clip_);
}

void SoftwareRenderer::runOverlays(OverlaySink& sink, int width, int height) {
  // The viewport is set here too, because measureText uses its scale and an overlay may measure
  // before it draws.
  viewport_ = viewportFor(width, height);
  // While this is set, fillPanel, drawText and drawSprite pass their arguments on in reference
  // units, and the sink does its own scaling.
  sink_ = &sink;
  callOverlays();
  // Without the reset, later overlay drawing would go to a sink that may no longer exist.
  sink_ = nullptr;
}

void SoftwareRenderer::fillPanel(Rect ref, Color color, float radius) {
  if (sink_) return sink_->fillPanel(ref, color, radius);
  raster::fillQuad(frame_, quadOf(ref), color, radius * viewport_.scale, clip_);
}

void SoftwareRenderer::drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color) {
  if (sink_) return sink_->drawText(text, ref, fontSize, alignment, color);
  drawTextQuad(text, quadOf(ref), static_cast<int>(std::lround(fontSize * viewport_.scale)), alignment, color);
}

void SoftwareRenderer::drawSprite(const Sprite& sprite, Rect ref, Color tint) {
  if (sink_) return sink_->drawSprite(sprite, ref, tint);
  if (sprite.texture && sprite.texture->image.valid()) drawSpriteQuad(sprite, quadOf(ref), tint, false, 1);
}

// Renders at the size in pixels and converts back, so the result matches what drawText shows: size
// 20 at scale 1.5 renders at 30, and a mask 90 wide reports 60.
Vec2 SoftwareRenderer::measureText(std::string_view text, int fontSize) {
  float s = viewport_.scale > 0 ? viewport_.scale : 1;
  const raster::Mask* mask = text_.render(text, static_cast<int>(std::lround(fontSize * s)), 0, 0);
  if (!mask) return {};
  return {mask->width / s, mask->height / s};
}

}  // namespace engine
