#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "engine/platform/Log.h"

namespace engine {

std::filesystem::path TextRasterizer::defaultFontFile() {
  return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}

void TextRasterizer::FontCloser::operator()(void* font) const { TTF_CloseFont(static_cast<TTF_Font*>(font)); }

size_t TextRasterizer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(std::get<3>(k));
  for (int v : {std::get<0>(k), std::get<1>(k), std::get<2>(k)}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

TextRasterizer::TextRasterizer(std::filesystem::path fontFile, int face, size_t maxCachedMasks)
    : file_(std::move(fontFile)), face_(face), maxMasks_(std::max<size_t>(maxCachedMasks, 1)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::error(std::string("SDL_ttf init failed: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
  masks_.clear();
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

void* TextRasterizer::font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
  if (!ttfReady_) return nullptr;
  TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), pixelSize, face_);
  if (!f) {
    if (!warned_) Log::error("font not available: " + file_.string() + " (" + TTF_GetError() + ")");
    warned_ = true;
    return nullptr;
  }
  fonts_.emplace(pixelSize, std::unique_ptr<void, FontCloser>(f));
  return f;
}

std::string TextRasterizer::stripTags(std::string_view text) {
  static constexpr std::string_view kTags[] = {"b>", "/b>", "i>", "/i>", "color=", "/color>", "size=", "/size>"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      std::string_view rest = text.substr(i + 1);
      size_t close = rest.find('>');
      bool tag =
          close != std::string_view::npos &&
          std::any_of(std::begin(kTags), std::end(kTags), [&](std::string_view t) { return rest.starts_with(t); });
      if (tag) {
        i += close + 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

const raster::Mask* TextRasterizer::render(std::string_view text, int pixelSize, int wrapWidth, int lineAlign) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  Key key{pixelSize, std::max(wrapWidth, 0), std::clamp(lineAlign, 0, 2), std::string(text)};
  if (auto it = masks_.find(key); it != masks_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second.use);
    return it->second.mask.width > 0 ? &it->second.mask : nullptr;
  }
  raster::Mask mask;
  std::string plain = stripTags(text);
  // SDL_ttf fails on text made only of line breaks; such text draws nothing anyway.
  bool drawable = plain.find_first_not_of("\r\n") != std::string::npos;
  if (auto* f = static_cast<TTF_Font*>(drawable ? font(pixelSize) : nullptr)) {
    TTF_SetFontWrappedAlign(f, std::get<2>(key));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, plain.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::get<1>(key)));
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba && SDL_LockSurface(rgba) == 0) {
      mask.width = rgba->w;
      mask.height = rgba->h;
      mask.alpha.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
      for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
          mask.alpha[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) + static_cast<size_t>(x)] = row[x * 4 + 3];
      }
      SDL_UnlockSurface(rgba);
    } else if (!s) {
      Log::warning(std::string("text not rendered: ") + TTF_GetError());
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
  }
  while (masks_.size() >= maxMasks_ && !lru_.empty()) {
    masks_.erase(lru_.back());
    lru_.pop_back();
  }
  lru_.push_front(key);
  auto [it, _] = masks_.emplace(std::move(key), Entry{std::move(mask), lru_.begin()});
  return it->second.mask.width > 0 ? &it->second.mask : nullptr;
}

}  // namespace engine
