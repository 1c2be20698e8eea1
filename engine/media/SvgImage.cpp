/*
 * Draws SVG documents into RGBA pixels at the size asked for and remembers recent results. decode
 * reads the size from the document's text, refuses a missing or too large one, then rasterises
 * once at natural size, which shows that the document can be drawn and gives width_ and height_.
 * The bytes are kept, because rasterAt renders from them again for each size not in cache_.
 * sizeForScale turns a positive scale into a size that rasterAt takes unchanged.
 */
#include "engine/media/SvgImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Rasterises the document fitted into width x height (0 x 0: natural size) as tight RGBA rows.
std::optional<PixelImage> rasterise(std::span<const uint8_t> bytes, int width, int height) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    // Sets SDL's error text because the callers log SDL_GetError() when nothing is returned.
    SDL_SetError("empty or oversized document");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!loaded) return std::nullopt;
  // Either the same surface or a new one. loaded is freed below only when it is not the one
  // carried on, which also covers a failed conversion, where rgba is null.
  SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                          ? loaded
                          : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba != loaded) SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  std::optional<PixelImage> out;
  if (rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0) {
    out.emplace();
    out->width = rgba->w;
    out->height = rgba->h;
    size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    out->rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(out->rgba.data() + rowBytes * static_cast<size_t>(y), src + static_cast<size_t>(rgba->pitch) * y,
                  rowBytes);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return out;
}

// The length in pixels (96 per inch) an attribute of the root element gives, or 0 when it gives
// none. Read before rasterising so a document asking for a huge natural size is refused before
// its pixels are allocated.
float rootLength(std::string_view doc, std::string_view name, int index = 0) {
  size_t tag = doc.find("<svg");
  if (tag == std::string_view::npos) return 0;
  size_t end = doc.find('>', tag);
  std::string_view root = doc.substr(tag, end == std::string_view::npos ? std::string_view::npos : end - tag);
  for (size_t at = root.find(name); at != std::string_view::npos; at = root.find(name, at + 1)) {
    bool starts = at > 0 && std::isspace(static_cast<unsigned char>(root[at - 1]));
    size_t q = root.find_first_not_of(" \t\r\n", at + name.size());
    // The name must follow white space and come before '=', so width is not taken from
    // stroke-width.
    if (!starts || q == std::string_view::npos || root[q] != '=') continue;
    q = root.find_first_of("\"'", q);
    if (q == std::string_view::npos) return 0;
    std::string value(root.substr(q + 1, root.find(root[q], q + 1) - q - 1));
    const char* c = value.c_str();
    char* next = nullptr;
    float v = 0;
    // Steps over the earlier numbers of a list: for a viewBox of "0 0 640 480", index 2 gives 640
    // and index 3 gives 480.
    for (int i = 0; i <= index; ++i, c = next) {
      while (*c == ',' || std::isspace(static_cast<unsigned char>(*c))) ++c;
      v = std::strtof(c, &next);
      if (next == c) return 0;
    }
    std::string_view unit(next, std::strlen(next));
    // 2in gives 192 and 72pt gives 96. A percentage has no pixel size of its own, so it gives 0
    // and decode falls back to the viewBox.
    float perUnit = unit.starts_with("in")   ? 96
                    : unit.starts_with("cm") ? 96 / 2.54f
                    : unit.starts_with("mm") ? 96 / 25.4f
                    : unit.starts_with("pt") ? 96 / 72.0f
                    : unit.starts_with("pc") ? 16
                    : unit.starts_with("%")  ? 0
                                             : 1;
    return std::abs(v) * perUnit;
  }
  return 0;
}

}  // namespace

std::shared_ptr<SvgImage> SvgImage::decode(std::span<const uint8_t> bytes, std::string_view what,
                                           PixelImage* naturalOut) {
  std::string_view doc(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  float w = rootLength(doc, "width"), h = rootLength(doc, "height");
  if (w == 0) w = rootLength(doc, "viewBox", 2);
  if (h == 0) h = rootLength(doc, "viewBox", 3);
  // A picture says its size (width and height, or a view box): without one the rasteriser would
  // size it by its shapes, however large.
  if (!(w > 0 && h > 0)) {
    Log::warning("svg: cannot decode " + std::string(what) + ": no width, height or viewBox");
    return nullptr;
  }
  if (!(w <= kMaxSide && h <= kMaxSide)) {
    Log::warning("svg: cannot decode " + std::string(what) + ": larger than the largest picture");
    return nullptr;
  }
  auto natural = rasterise(bytes, 0, 0);
  // The rasteriser settles the size for itself and may not agree with rootLength, so the limit is
  // checked again on the result.
  if (!natural || natural->width > kMaxSide || natural->height > kMaxSide) {
    Log::warning("svg: cannot decode " + std::string(what) + ": " +
                 (natural ? std::string("larger than the largest picture") : std::string(SDL_GetError())));
    return nullptr;
  }
  auto svg = std::make_shared<SvgImage>();
  svg->bytes_.assign(bytes.begin(), bytes.end());
  svg->width_ = natural->width;
  svg->height_ = natural->height;
  if (naturalOut) *naturalOut = std::move(*natural);
  return svg;
}

// Gives 0 x 0 for a scale that is zero, negative or NaN. Capping the scale, not each side, keeps
// the aspect: 1000x500 at scale 10 is cut to 4.096 and gives 4096x2048. A very thin side is held
// at 1 pixel, so it does not round away.
SvgImage::Size SvgImage::sizeForScale(float scale) const {
  if (!(scale > 0) || width_ <= 0 || height_ <= 0) return {};
  float longest = static_cast<float>(std::max(width_, height_));
  scale = std::min(scale, kMaxSide / longest);
  auto side = [scale](int n) { return std::clamp(static_cast<int>(std::lround(n * scale)), 1, kMaxSide); };
  return {side(width_), side(height_)};
}

std::shared_ptr<const PixelImage> SvgImage::rasterAt(int width, int height) {
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  Size size{width, height};
  // Entries are keyed by the size asked for, not the raster's own: a 200x100 picture requested at
  // 100x100 and at 100x50 takes two.
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->size != size) continue;
    // Relinks the entry at the front without copying, so the back stays the least recently used.
    if (it != cache_.begin()) cache_.splice(cache_.begin(), cache_, it);
    return cache_.front().pixels;
  }
  auto pixels = rasterise(bytes_, width, height);
  ++rasterCount_;
  if (!pixels) {
    // Failures are counted but not cached, so each later request tries again; the flag keeps a
    // picture drawn every frame from logging every time.
    if (!failedLogged_) Log::warning(std::string("svg: cannot rasterise: ") + SDL_GetError());
    failedLogged_ = true;
    return nullptr;
  }
  cache_.push_front({size, std::make_shared<const PixelImage>(std::move(*pixels))});
  // A raster dropped here lives on while a caller still holds its pointer.
  if (cache_.size() > kMaxRasters) cache_.pop_back();
  return cache_.front().pixels;
}

}  // namespace engine
