#include "engine/media/SvgImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Rasterises the document fitted into width x height (0 x 0: natural size) as tight RGBA rows.
std::optional<PixelImage> rasterise(std::span<const uint8_t> bytes, int width, int height) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    SDL_SetError("empty or oversized document");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!loaded) return std::nullopt;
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

}  // namespace

std::shared_ptr<SvgImage> SvgImage::decode(std::span<const uint8_t> bytes, std::string_view what,
                                           PixelImage* naturalOut) {
  auto natural = rasterise(bytes, 0, 0);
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
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->size != size) continue;
    if (it != cache_.begin()) cache_.splice(cache_.begin(), cache_, it);
    return cache_.front().pixels;
  }
  auto pixels = rasterise(bytes_, width, height);
  ++rasterCount_;
  if (!pixels) {
    if (!failedLogged_) Log::warning(std::string("svg: cannot rasterise: ") + SDL_GetError());
    failedLogged_ = true;
    return nullptr;
  }
  cache_.push_front({size, std::make_shared<const PixelImage>(std::move(*pixels))});
  if (cache_.size() > kMaxRasters) cache_.pop_back();
  return cache_.front().pixels;
}

}  // namespace engine
