/*
 * Draws a frame through SDL from cached textures. render and renderIfChanged first collect the UI
 * items; draw then paints letterbox, background, world renderers, items and overlays in that
 * order, so later ones lie on top. Images, labels and panels look up a texture in a cache of their
 * own, fill it on a miss and end in quad, while world shapes go out as plain triangles. A use
 * stamps its cache entry with frame_, and sweep reads that stamp to choose what to free. The
 * reference renderer supplies options, text masks and overlay calls, so it must stay alive as long
 * as this object draws.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

constexpr uint64_t kKeepFrames = 120;  // a texture unused this many frames is freed
constexpr float kMaxPanel = 8192;      // pixels a side

Uint8 to255(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

SDL_Color sdlColor(Color c) { return {to255(c.r), to255(c.g), to255(c.b), to255(c.a)}; }

// Quarter pixels: the key precision of panel shapes.
int quarter(float v) { return static_cast<int>(std::lround(std::min(v, 1e6f) * 4)); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, SoftwareRenderer& reference) : target_(target), reference_(reference) {}

// SDL frees a renderer's textures along with it, so this object has to go before the target does,
// or the handles in the caches would dangle.
SdlRenderer::~SdlRenderer() {
  auto free = [](auto& cache) {
    for (auto& [key, c] : cache)
      if (c.texture) SDL_DestroyTexture(c.texture);
    cache.clear();
  };
  free(pictures_);
  free(texts_);
  free(panels_);
}

// Takes over reuse: it comes back refreshed, or is destroyed when the size differs. w and h hold
// the size of reuse on entry and are rewritten when a texture is created. On failure the result is
// null and the caller must drop its old handle.
SDL_Texture* SdlRenderer::upload(const PixelImage& image, SDL_Texture* reuse, int& w, int& h, bool linear) {
  if (reuse && (w != image.width || h != image.height)) {
    SDL_DestroyTexture(reuse);
    reuse = nullptr;
  }
  if (!reuse) {
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is how
    // PixelImage stores them.
    reuse = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
    if (!reuse) {
      Log::error(std::string("SDL texture: ") + SDL_GetError());
      return nullptr;
    }
    // Blend and scale mode belong to the texture and outlast updates, so a reused one keeps the
    // filter it was created with.
    SDL_SetTextureBlendMode(reuse, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(reuse, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    w = image.width;
    h = image.height;
  }
  // The last argument is the length of a row in bytes; rows follow each other without padding.
  SDL_UpdateTexture(reuse, nullptr, image.rgba.data(), image.width * 4);
  return reuse;
}

// Hashes the overlays' drawing calls instead of drawing them.
class SdlRenderer::OverlayHasher : public SoftwareRenderer::OverlaySink {
 public:
  FrameHasher h;
  void fillPanel(Rect ref, Color color, float radius) override {
    // A leading 1, 2 or 3 tells the kinds of call apart, so that different calls with alike
    // arguments do not feed the same values.
    h.add(1);
    h.add(ref);
    h.add(color);
    h.add(radius);
  }
  void drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color) override {
    h.add(2);
    h.add(text);
    h.add(ref);
    h.add(fontSize);
    h.add(alignment);
    h.add(color);
  }
  void drawSprite(const Sprite& sprite, Rect ref, Color tint) override {
    h.add(3);
    // The sprite counts by address, so showing another sprite object is a change even when its
    // picture looks alike.
    h.add(&sprite);
    addTexture(h, sprite.texture.get());
    h.add(sprite.rect);
    h.add(ref);
    h.add(tint);
  }
};

// Runs the overlays against the hasher. When the frame is then drawn they run a second time, so an
// overlay must not count on one call per frame and should issue the same calls both times.
uint64_t SdlRenderer::overlaySignature(int width, int height) {
  OverlayHasher hasher;
  reference_.runOverlays(hasher, width, height);
  return hasher.h.h == 0 ? 1 : hasher.h.h;
}

bool SdlRenderer::renderIfChanged(World& world, int width, int height) {
  // Comes first because both the hash and draw read items_.
  drawList_.collect(world, items_);
  uint64_t sig = 0;
  FrameHasher h;
  h.add(width);
  h.add(height);
  Camera* camera = Camera::main(world);
  h.add(camera ? camera->background : reference_.options().background);
  const uint64_t overlays = overlaySignature(width, height);
  h.add(overlays);
  // When a renderer or an item cannot be hashed, sig stays 0, the mark for "cannot tell". A real
  // hash of 0 is moved to 1 to keep that mark free.
  if (overlays != 0 && addWorldRenderers(h, world) && addDrawList(h, items_)) sig = h.h == 0 ? 1 : h.h;
  if (sig != 0 && sig == lastSignature_) return false;
  draw(world, width, height);
  // A 0 is stored too, and it matches no later signature, so the frame after an untellable one is
  // drawn as well.
  lastSignature_ = sig;
  return true;
}

void SdlRenderer::render(World& world, int width, int height) {
  drawList_.collect(world, items_);
  draw(world, width, height);
  // This frame was not hashed, so the next renderIfChanged has nothing to compare with and draws.
  lastSignature_ = 0;
}

// Expects items_ to be collected for this world already.
void SdlRenderer::draw(World& world, int width, int height) {
  // Goes up before anything is drawn, so entries used below carry the new number and sweep can
  // tell them from older ones.
  ++frame_;
  viewport_ = SoftwareRenderer::viewportFor(width, height);
  const SoftwareRenderer::Options& o = reference_.options();
  // Letterbox and background replace what was there; blending is switched on later by the calls
  // that need it.
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_Color l = sdlColor(o.letterbox);
  SDL_SetRenderDrawColor(target_, l.r, l.g, l.b, l.a);
  SDL_RenderClear(target_);
  Camera* camera = Camera::main(world);
  Color back = camera ? camera->background : o.background;
  back.a = 1;
  // Reference space has y up, so its top-left corner is (0, height) and its bottom-right corner
  // (width, 0).
  Vec2 tl = viewport_.toPixels({0, viewport_.reference.y}), br = viewport_.toPixels({viewport_.reference.x, 0});
  SDL_Rect r{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)), 0, 0};
  // The size is the difference of two rounded edges. Edges at 10.4 and 110.6 become 10 and 111, a
  // width of 101, where rounding the length 100.2 would give 100 and miss the right edge.
  r.w = static_cast<int>(std::lround(br.x)) - r.x;
  r.h = static_cast<int>(std::lround(br.y)) - r.y;
  SDL_Color b = sdlColor(back);
  SDL_SetRenderDrawColor(target_, b.r, b.g, b.b, 255);
  SDL_RenderFillRect(target_, &r);

  // Without a camera the world is left out, but the UI and overlays still draw.
  if (camera) drawWorld(world);

  // Items are drawn in list order, so a later one covers an earlier one. A graphic that is neither
  // Image nor Text draws nothing.
  for (const UiDrawItem& item : items_) {
    if (auto* image = dynamic_cast<Image*>(item.graphic))
      drawImage(*image, item);
    else if (auto* label = dynamic_cast<Text*>(item.graphic))
      drawTextQuad(label->text,
                   {viewport_.toPixels(item.corners[1]),
                    viewport_.toPixels(item.corners[2]) - viewport_.toPixels(item.corners[1]),
                    viewport_.toPixels(item.corners[0]) - viewport_.toPixels(item.corners[1])},
                   static_cast<int>(std::lround(label->fontSize * item.unitsToReference * viewport_.scale)),
                   label->alignment, label->color, label->font);
  }
  // The overlays' calls come back to this object through fillPanel, drawText and drawSprite.
  reference_.runOverlays(*this, width, height);
  // textureBytes_ dates from the last sweep. If that sweep ended over budget, the next frame
  // sweeps again instead of waiting for the 60th.
  if (frame_ % 60 == 0 || textureBytes_ > kMaxTextureBytes) sweep();
}

// The caller has checked that there is a main camera; it is dereferenced here without another
// test.
void SdlRenderer::drawWorld(World& world) {
  Camera* camera = Camera::main(world);
  Vec2 screen = world.app().screenSize(), ref = viewport_.reference;
  // Converts screen units to reference units: a 1600 wide screen and an 800 wide reference give
  // 0.5. An empty screen gives 1, which avoids a division by zero.
  Vec2 toRef{screen.x > 0 ? ref.x / screen.x : 1, screen.y > 0 ? ref.y / screen.y : 1};
  drawWorldRenderers(
      world, *camera, noFrame_, [&](Vec2 s) { return viewport_.toPixels(s * toRef); }, toRef.y * viewport_.scale,
      reference_.options().bilinear, this);
}

void SdlRenderer::drawPicture(const raster::Quad& q, const Sprite& sprite, const Sprite::Pixels& pixels, Color tint) {
  if (tint.a <= 0 || !pixels.image || !pixels.image->valid()) return;
  // After a failed upload the picture is skipped, and since its entry has no texture the next draw
  // tries again.
  if (const Cached* c = pictureTexture(sprite, pixels)) quad(c->texture, c->width, c->height, q, pixels.rect, tint);
}

// Builds a mesh of one centre vertex, an inner ring at the shape's alpha and an outer ring at
// alpha 0. A fan from the centre fills the inside and a strip between the rings makes the soft
// edge.
void SdlRenderer::fillShape(const raster::Quad& q, Color color, float radius) {
  // The shape's outline half a pixel in (full cover) and half a pixel out (none): the cover
  // ramps across the pixel at the edge as the software renderer's distance does.
  float w = q.ex.length(), h = q.ey.length();
  // Also guards the divisions by w and h below.
  if (w <= 0 || h <= 0 || color.a <= 0) return;
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  // Half extents of the box on whose corners the arcs are centred: a 20 x 10 shape with radius 3
  // gives 7 and 2.
  const float hx = w / 2 - r, hy = h / 2 - r;
  // Unit vectors along the quad's edges; points are worked out in this local frame, so a turned
  // quad needs no case of its own.
  const Vec2 ux = q.ex * (1 / w), uy = q.ey * (1 / h);
  const Vec2 centre = q.origin + q.ex * 0.5f + q.ey * 0.5f;
  // Steps per corner grow with the square root of the radius: radius 0 gives 2, radius 16 gives 9,
  // and 16 is the limit.
  const int arc = std::clamp(static_cast<int>(std::ceil(std::sqrt(r + 0.5f) * 2)), 1, 16);
  // Each corner stores both ends of its arc, hence arc + 1 vertices.
  const int ring = 4 * (arc + 1);
  SDL_Color c = sdlColor(color);
  SDL_Color inner = c, outer = c;
  // A shape thinner than a pixel never covers one fully.
  inner.a = to255(color.a * std::min(1.0f, 0.5f + std::min(w, h) / 2));
  // Keeps the colour and drops just the alpha, so the rim fades out without shifting towards
  // black.
  outer.a = 0;
  vertices_.clear();
  indices_.clear();
  // The centre must be vertex 0; the index arithmetic below starts the rings at 1.
  vertices_.push_back({{centre.x, centre.y}, inner, {0, 0}});
  // The contour at distance d from the edge: the corner arcs' radius is r + d; below zero the
  // corners are sharp and the box shrinks by the rest.
  auto contour = [&](float d, SDL_Color colour) {
    float rr = r + d, bx = hx, by = hy;
    if (rr < 0) {
      // With radius 0 and d = -0.5 the box shrinks by half a pixel on each side. Stopping at 0
      // makes a very thin shape collapse to a line instead of turning inside out.
      bx = std::max(0.0f, hx + rr);
      by = std::max(0.0f, hy + rr);
      rr = 0;
    }
    // Corner k spans the angles from k to k + 1 quarter turns, and its signs are those of cosine
    // and sine there.
    static constexpr float kSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
      const float sx = kSigns[k][0], sy = kSigns[k][1];
      for (int i = 0; i <= arc; ++i) {
        const float a = (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(arc)) * 1.5707964f;
        const float lx = sx * bx + rr * std::cos(a), ly = sy * by + rr * std::sin(a);
        const Vec2 p = centre + ux * lx + uy * ly;
        vertices_.push_back({{p.x, p.y}, colour, {0, 0}});
      }
    }
  };
  // Inner first, then outer: both rings have the same count and order, so an inner vertex finds
  // its partner exactly ring places later.
  contour(-0.5f, inner);
  contour(0.5f, outer);
  for (int i = 0; i < ring; ++i) {
    // The modulo closes the ring. With ring = 12 and i = 11, a is 12, b wraps to 1, oa is 24 and
    // ob is 13.
    const int a = 1 + i, b = 1 + (i + 1) % ring, oa = a + ring, ob = b + ring;
    indices_.insert(indices_.end(), {0, a, b, a, oa, ob, a, ob, b});
  }
  // Geometry without a texture uses the renderer's own blend mode, which draw set to none; without
  // this line the rim would overwrite what lies beneath.
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(target_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

// Upright quads go out as a copy with the source rounded to whole texels; turned ones as two
// triangles with fractional texture coordinates.
void SdlRenderer::quad(SDL_Texture* texture, int tw, int th, const raster::Quad& q, Rect src, Color color) {
  SDL_Color c = sdlColor(color);
  if (std::abs(q.ex.y) < 1e-3f && std::abs(q.ey.x) < 1e-3f) {
    // Upright, mirrored or not: a plain copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // A mirrored quad has a negative extent, which a rectangle cannot hold. Origin 50 with extent
    // -20 becomes x 30, width 20, and the flip flag carries the mirroring.
    SDL_FRect dst{std::min(q.origin.x, q.origin.x + q.ex.x), std::min(q.origin.y, q.origin.y + q.ey.y),
                  std::abs(q.ex.x), std::abs(q.ey.y)};
    SDL_Rect from{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                  static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    // A narrow fill can round to no texels at all, and then nothing is drawn.
    if (from.w <= 0 || from.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    int flip = (q.ex.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (q.ey.y < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target_, texture, &from, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // On this path the tint travels in the vertex colours.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  // Texels become fractions of the texture: column 50 of 200 is 0.25.
  float u0 = src.x / static_cast<float>(tw), v0 = src.y / static_cast<float>(th);
  float u1 = (src.x + src.width) / static_cast<float>(tw), v1 = (src.y + src.height) / static_cast<float>(th);
  Vec2 p[4] = {q.origin, q.origin + q.ex, q.origin + q.ey, q.origin + q.ex + q.ey};
  SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {u0, v0}},
                     {{p[1].x, p[1].y}, c, {u1, v0}},
                     {{p[2].x, p[2].y}, c, {u0, v1}},
                     {{p[3].x, p[3].y}, c, {u1, v1}}};
  // The two triangles share the diagonal from top right to bottom left.
  static const int indices[6] = {0, 1, 2, 1, 3, 2};
  SDL_RenderGeometry(target_, texture, v, 4, indices, 6);
}

void SdlRenderer::drawImage(const Image& image, const UiDrawItem& item) {
  float fill = image.imageType == Image::Filled ? clamp01(image.fillAmount) : 1.0f;
  if (fill <= 0 || image.color.a <= 0) return;
  Vec2 ul = viewport_.toPixels(item.corners[1]);
  // Corner 1 is the upper left, 2 the upper right and 0 the lower left, so the quad follows a
  // turned or mirrored item.
  raster::Quad q{ul, viewport_.toPixels(item.corners[2]) - ul, viewport_.toPixels(item.corners[0]) - ul};
  if (image.sprite && image.sprite->texture && image.sprite->texture->image.valid()) {
    drawSpriteQuad(*image.sprite, q, image.color, image.preserveAspect, fill);
    return;
  }
  const SoftwareRenderer::Options& o = reference_.options();
  float radius = std::min(std::min(q.ex.length(), q.ey.length()) * o.panelRadius,
                          o.maxPanelRadius * item.unitsToReference * viewport_.scale);
  // Comes after the radius, which is thus taken from the full shape and does not shrink along with
  // a bar. The origin stays, so the left part remains.
  q.ex = q.ex * fill;
  fillQuad(q, image.color, radius);
}

void SdlRenderer::drawSpriteQuad(const Sprite& sprite, raster::Quad q, Color tint, bool preserveAspect, float fill) {
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0 || tint.a <= 0) return;
  if (preserveAspect) {
    Sprite::Pixels natural = sprite.pixelsFor(0, 0);
    if (!natural.image) return;
    float aspect = natural.rect.width / natural.rect.height;
    // Wider than the picture: 200 x 100 with aspect 1.5 gives nw = 150, the origin moves in by 25
    // and the quad stays centred.
    if (w / h > aspect) {
      float nw = h * aspect;
      q.origin = q.origin + q.ex * ((w - nw) / 2 / w);
      q.ex = q.ex * (nw / w);
      w = nw;
    } else {
      // Taller than the picture: 100 x 200 with aspect 2 gives nh = 50 and moves the origin down
      // by 75.
      float nh = w / aspect;
      q.origin = q.origin + q.ey * ((h - nh) / 2 / h);
      q.ey = q.ey * (nh / h);
      h = nh;
    }
  }
  // Asked with the size before the fill, so a moving bar does not request a new raster at each
  // step.
  Sprite::Pixels px = sprite.pixelsFor(w, h);
  if (!px.image || !px.image->valid()) return;
  const Cached* c = pictureTexture(sprite, px);
  if (!c) return;
  Rect src = px.rect;
  // Quad and source are cut by the same fraction, which crops the picture rather than squeezing
  // it: a quarter of a 200 pixel quad shows a quarter of the texels.
  q.ex = q.ex * fill;
  src.width *= fill;
  quad(c->texture, c->width, c->height, q, src, tint);
}

const SdlRenderer::Cached* SdlRenderer::pictureTexture(const Sprite& sprite, const Sprite::Pixels& px) {
  const bool live = dynamic_cast<const RenderTexture*>(sprite.texture.get()) != nullptr;  // painted as it shows
  // The key is the image's address, which may be reused after the image is gone. The owner check
  // below tells a new image at an old address from the former one.
  Cached& c = pictures_[px.image];
  // Held weakly in the cache, so a cached texture does not keep the source pixels alive.
  std::shared_ptr<const void> owner =
      px.keep ? std::shared_ptr<const void>(px.keep) : std::shared_ptr<const void>(sprite.texture);
  bool stale = !c.texture || c.owner.expired() || c.owner.lock() != owner || c.data != px.image->rgba.data() ||
               c.width != px.image->width || c.height != px.image->height;
  // A render texture is uploaded on its first use in a frame; further sprites showing it in that
  // frame share the result.
  if (stale || (live && c.used != frame_)) {
    c.texture = upload(*px.image, c.texture, c.width, c.height, reference_.options().bilinear);
    c.owner = owner;
    c.data = px.image->rgba.data();
  }
  // Must follow the test above, which would otherwise see the current frame and skip the upload.
  c.used = frame_;
  // The pointer stays good while other entries are added, because unordered_map does not move its
  // elements; sweep erases entries only after the drawing.
  return c.texture ? &c : nullptr;
}

void SdlRenderer::drawTextQuad(std::string_view text, raster::Quad q, int pixelSize, int alignment, Color color,
                               std::string_view font) {
  if (text.empty() || color.a <= 0 || pixelSize <= 0) return;
  pixelSize = std::min(pixelSize, 1024);
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0) return;
  alignment = std::clamp(alignment, 0, 8);
  // Nine alignments, row by row: 5 gives column 2 and row 1, the right edge at middle height.
  int col = alignment % 3, row = alignment / 3;
  int wrap = w >= pixelSize ? static_cast<int>(w) : 0;
  // One key buffer, reused: a steady frame builds its keys without allocating.
  std::string& key = key_;
  // The zero bytes mark where text and font end, so "ab" with "c" and "a" with "bc" get different
  // keys.
  key.assign(text).push_back('\0');
  key.append(font).push_back('\0');
  // Colour and vertical alignment stay out of the key: they alter the tint and the position, and
  // such labels can share one texture.
  const int numbers[3] = {pixelSize, wrap, col};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  auto found = texts_.find(key);
  Cached& c = found != texts_.end() ? found->second : texts_[key];
  if (!c.texture) {
    const raster::Mask* mask = reference_.text().render(text, pixelSize, wrap, col, font);
    if (!mask || mask->width <= 0 || mask->height <= 0) {
      // Removes the entry made above. c refers into it, so the function must return at once.
      texts_.erase(key);
      return;
    }
    scratch_.width = mask->width;
    scratch_.height = mask->height;
    scratch_.rgba.resize(static_cast<size_t>(mask->width) * static_cast<size_t>(mask->height) * 4);
    for (size_t i = 0; i < mask->alpha.size(); ++i) {
      uint8_t* d = scratch_.rgba.data() + i * 4;
      // White texels times the tint give the tint itself, and the mask decides the cover.
      d[0] = d[1] = d[2] = 255;
      d[3] = mask->alpha[i];
    }
    c.texture = upload(scratch_, nullptr, c.width, c.height, false);
    if (!c.texture) {
      texts_.erase(key);
      return;
    }
  }
  c.used = frame_;
  Vec2 ux = q.ex * (1 / w), uy = q.ey * (1 / h);
  // Column 0, 1 or 2 takes none, half or all of the spare room: 60 wide text in 100 starts at 0,
  // 20 or 40. Text larger than its box gives a negative offset and sticks out.
  float ox = col * (w - c.width) / 2, oy = row * (h - c.height) / 2;
  Vec2 origin = q.origin + ux * ox + uy * oy;
  // Upright text snaps to whole pixels so that texels and pixels line up under nearest sampling.
  if (q.ex.y == 0 && q.ey.x == 0 && q.ex.x > 0 && q.ey.y > 0) origin = {std::round(origin.x), std::round(origin.y)};
  quad(c.texture, c.width, c.height, {origin, ux * static_cast<float>(c.width), uy * static_cast<float>(c.height)},
       {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, color);
}

void SdlRenderer::fillQuad(const raster::Quad& q, Color color, float radius) {
  float w = q.ex.length(), h = q.ey.length();
  if (w <= 0 || h <= 0 || color.a <= 0) return;
  if (w > kMaxPanel || h > kMaxPanel) {
    // Far larger than any output: its rasterised shape would not fit a texture.
    if (!warnedLarge_)
      Log::warning("panel too large to draw: " + std::to_string(static_cast<long>(w)) + " x " +
                   std::to_string(static_cast<long>(h)));
    // Stays set, so one warning stands for all later oversized panels.
    warnedLarge_ = true;
    return;
  }
  // Clamped before the key is built, so radii beyond the limit share one texture.
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  const bool upright = q.ex.y == 0 && q.ey.x == 0 && q.ex.x > 0 && q.ey.y > 0;
  // Upright shapes keep their offset within a pixel, so edges land as the software ones do.
  float fx = upright ? q.origin.x - std::floor(q.origin.x) : 0;
  float fy = upright ? q.origin.y - std::floor(q.origin.y) : 0;
  // Limits a value to its field, so it cannot spill into the next one. A side of 8192 is 32768
  // quarters and fits in 17 bits; an offset of 0.9 rounds to 4 and needs three.
  auto bits = [](float v, int width) { return static_cast<uint64_t>(std::clamp(quarter(v), 0, (1 << width) - 1)); };
  // Shapes that agree to the nearest quarter pixel share the texture of the first one drawn.
  const uint64_t key = bits(w, 17) | bits(h, 17) << 17 | bits(radius, 16) << 34 | bits(fx, 3) << 50 | bits(fy, 3) << 53;
  Cached& c = panels_[key];
  if (!c.texture) {
    // White shape on white transparent, so blending leaves colour alone and alpha is the cover.
    scratch_.width = static_cast<int>(std::ceil(w + fx)) + 2;
    // One pixel of margin on either side leaves room for the soft edge: height 10 at offset 0.5
    // gives 13 rows.
    scratch_.height = static_cast<int>(std::ceil(h + fy)) + 2;
    scratch_.rgba.resize(static_cast<size_t>(scratch_.width) * static_cast<size_t>(scratch_.height) * 4);
    raster::clear(scratch_, {1, 1, 1, 0});
    raster::fillQuad(scratch_, {{1 + fx, 1 + fy}, {w, 0}, {0, h}}, {1, 1, 1, 1}, radius);
    c.texture = upload(scratch_, nullptr, c.width, c.height, true);
    if (!c.texture) {
      panels_.erase(key);
      return;
    }
  }
  c.used = frame_;
  Vec2 ux = q.ex * (1 / w), uy = q.ey * (1 / h);
  Vec2 origin = q.origin - ux * (1 + fx) - uy * (1 + fy);
  // Takes the margin back: an origin at 12.3 puts the texture at 11, and the shape inside it
  // starts 1.3 further, at 12.3 again.
  if (upright) origin = {std::floor(q.origin.x) - 1, std::floor(q.origin.y) - 1};
  quad(c.texture, c.width, c.height, {origin, ux * static_cast<float>(c.width), uy * static_cast<float>(c.height)},
       {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, color);
}

void SdlRenderer::fillPanel(Rect ref, Color color, float radius) {
  // ref is anchored at its lower left with y up, so the top edge lies at y plus height.
  Vec2 ul = viewport_.toPixels({ref.x, ref.y + ref.height});
  fillQuad({ul, {ref.width * viewport_.scale, 0}, {0, ref.height * viewport_.scale}}, color, radius * viewport_.scale);
}

void SdlRenderer::drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color) {
  Vec2 ul = viewport_.toPixels({ref.x, ref.y + ref.height});
  drawTextQuad(text, {ul, {ref.width * viewport_.scale, 0}, {0, ref.height * viewport_.scale}},
               static_cast<int>(std::lround(fontSize * viewport_.scale)), alignment, color);
}

void SdlRenderer::drawSprite(const Sprite& sprite, Rect ref, Color tint) {
  Vec2 ul = viewport_.toPixels({ref.x, ref.y + ref.height});
  if (sprite.texture && sprite.texture->image.valid())
    drawSpriteQuad(sprite, {ul, {ref.width * viewport_.scale, 0}, {0, ref.height * viewport_.scale}}, tint, false, 1);
}

// Frees entries in two steps, first by age and then by budget, and leaves the remaining byte count
// in textureBytes_.
void SdlRenderer::sweep() {
  size_t bytes = 0;
  auto prune = [&](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      // An entry last used in frame 10 goes from frame 131 on. Adding on the left avoids a
      // subtraction that would wrap below zero in the first frames.
      if (it->second.used + kKeepFrames < frame_) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
      } else {
        bytes += it->second.bytes();
        ++it;
      }
    }
  };
  prune(pictures_);
  prune(texts_);
  prune(panels_);
  // Over the budget, the least recently drawn go, never one this frame drew.
  while (bytes > kMaxTextureBytes) {
    uint64_t oldest = frame_;
    auto find = [&](auto& cache) {
      for (auto& [key, c] : cache) oldest = std::min(oldest, c.used);
    };
    find(pictures_);
    find(texts_);
    find(panels_);
    // No entry is older than this frame, so the loop ends even though the budget is still
    // exceeded.
    if (oldest >= frame_) break;
    // Entries with the oldest stamp go together. At least one has it, so each round makes
    // progress.
    auto drop = [&](auto& cache) {
      for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.used == oldest) {
          bytes -= it->second.bytes();
          if (it->second.texture) SDL_DestroyTexture(it->second.texture);
          it = cache.erase(it);
        } else {
          ++it;
        }
      }
    };
    drop(pictures_);
    drop(texts_);
    drop(panels_);
  }
  textureBytes_ = bytes;
}

// Pass the target's own size: SDL reads the entire target when no rectangle is given and writes
// that many rows. Read before presenting, since the contents are undefined afterwards.
PixelImage SdlRenderer::readPixels(int width, int height) const {
  PixelImage out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
    Log::error(std::string("SDL read pixels: ") + SDL_GetError());
    return {};
  }
  return out;
}

}  // namespace engine
