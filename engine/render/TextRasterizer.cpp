/*
 * Turns UTF-8 text into alpha masks with SDL_ttf and keeps the results. A request first settles on
 * a font slot, then looks for a finished mask under size, wrap width, alignment, raw text and
 * slot. On a miss the tags are stripped, the text is rasterized in white and only its alpha
 * channel is copied out. Open faces and masks are cached apart: faces are evicted by the smallest
 * clock stamp, masks from the back of a use-ordered list. Returned masks point into the cache, so
 * a later render may free them.
 */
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

std::filesystem::path TextRasterizer::lettersFontFile() {
  return "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
}

void TextRasterizer::FontCloser::operator()(void* font) const { TTF_CloseFont(static_cast<TTF_Font*>(font)); }

size_t TextRasterizer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(std::get<3>(k));
  // The multiplication before each mix makes the position of a number count, so size 20 with width
  // 30 and size 30 with width 20 do not simply cancel to the same hash.
  for (int v : {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<4>(k)})
    h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

// A font limit of zero is raised to one: font() evicts while size >= limit, which with zero would
// go on to erase from an empty map.
TextRasterizer::TextRasterizer(std::filesystem::path fontFile, int face, size_t maxMaskBytes, size_t maxFonts)
    : file_(std::move(fontFile)), face_(face), maxMaskBytes_(maxMaskBytes), maxFonts_(std::max<size_t>(maxFonts, 1)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::error(std::string("SDL_ttf init failed: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
  masks_.clear();
  // The faces must close before TTF_Quit. Left to the member destructors they would be closed
  // after this body, with the library already shut down.
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

// Returns a borrowed face that the cache owns; a later call for another slot or size may close it.
// Each hit renews the stamp that eviction compares.
void* TextRasterizer::font(int slot, int pixelSize) {
  if (auto it = fonts_.find({slot, pixelSize}); it != fonts_.end()) {
    it->second.used = ++clock_;
    return it->second.font.get();
  }
  if (!ttfReady_) return nullptr;
  const std::filesystem::path file = slot == 1 ? lettersFontFile() : file_;
  // The configured face index belongs to file_ only; the letters file is opened at its first face.
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, slot == 1 ? 0 : face_);
  if (!f) {
    // A failed open is not cached, so each later request tries again, but the log gets one line
    // per slot.
    if (!warned_[slot]) Log::error("font not available: " + file.string() + " (" + TTF_GetError() + ")");
    warned_[slot] = true;
    return nullptr;
  }
  // Masks stay valid without their face: only faces go.
  while (fonts_.size() >= maxFonts_) {
    // Picks the face with the smallest stamp: with stamps 7, 3 and 9 the second one goes. This
    // runs after the open succeeded, so a failed open costs no cached face.
    auto oldest = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    fonts_.erase(oldest);
  }
  fonts_.emplace(std::pair{slot, pixelSize}, OpenFont{std::unique_ptr<void, FontCloser>(f), ++clock_});
  return f;
}

// Answers 1 only when the letters face opens and has a glyph for every character of text,
// otherwise 0. The text still holds its tags here, so their characters are tested as well.
int TextRasterizer::slotFor(std::string_view text, int pixelSize, std::string_view name) {
  if (name != kLettersFont) return 0;
  auto* f = static_cast<TTF_Font*>(font(1, pixelSize));
  if (!f) return 0;
  // UTF-8 decoded leniently: a malformed byte counts as a character the font lacks.
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 0x41 is 1, 0xC3 is 2, 0xE4 is 3. A stray
    // continuation byte such as 0xA9 gives 0 and sends the text to the default font.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) return 0;
    // Keeps the payload bits of the lead byte, then appends six bits per following byte. For C3
    // A9: C3 & 1F is 3, and 3 << 6 | 29 gives E9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += static_cast<size_t>(len);
    // Line breaks are layout, not glyphs, so a face without them can still draw the text.
    if (cp != '\n' && cp != '\r' && !TTF_GlyphIsProvided32(f, cp)) return 0;
  }
  return 1;
}

int TextRasterizer::baseline(int pixelSize, std::string_view name) {
  if (pixelSize <= 0) return 0;
  auto* f = static_cast<TTF_Font*>(font(name == kLettersFont ? 1 : 0, pixelSize));
  return f ? TTF_FontAscent(f) : 0;
}

// Drops a '<' run only when a known tag start follows and a '>' comes later; other '<' characters
// stay. "<size=20>Hi</size> 1<2" becomes "Hi 1<2".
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
        // Lands on the '>' itself; the loop's own increment steps past it.
        i += close + 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

const raster::Mask* TextRasterizer::render(std::string_view text, int pixelSize, int wrapWidth, int lineAlign,
                                           std::string_view fontName) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  const int slot = slotFor(text, pixelSize, fontName);
  // Width and alignment are normalized before the lookup, so widths -5 and 0 share one entry, as
  // do alignments 2 and 7.
  Key key{pixelSize, std::max(wrapWidth, 0), std::clamp(lineAlign, 0, 2), std::string(text), slot};
  if (auto it = masks_.find(key); it != masks_.end()) {
    // splice relinks the node without copying it, so the iterator stored in the entry stays valid.
    lru_.splice(lru_.begin(), lru_, it->second.use);
    // An entry of width 0 records a text that produced no picture; it answers null without
    // rendering again while it stays cached.
    return it->second.mask.width > 0 ? &it->second.mask : nullptr;
  }
  raster::Mask mask;
  std::string plain = stripTags(text);
  // SDL_ttf fails on text made only of line breaks; such text draws nothing anyway.
  bool drawable = plain.find_first_not_of("\r\n") != std::string::npos;
  if (auto* f = static_cast<TTF_Font*>(drawable ? font(slot, pixelSize) : nullptr)) {
    // Alignment is state of the shared face, so it is set before each rendering; the last text may
    // have used another.
    TTF_SetFontWrappedAlign(f, std::get<2>(key));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, plain.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::get<1>(key)));
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba && SDL_LockSurface(rgba) == 0) {
      mask.width = rgba->w;
      mask.height = rgba->h;
      mask.alpha.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
      for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because a surface may pad them. RGBA32
        // fixes the byte order, so alpha is byte 3 of each pixel.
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
  // The new mask stays even when it alone is over the budget: it is valid until the next call.
  const size_t bytes = mask.alpha.size() + sizeof(Entry) + std::get<3>(key).size();
  while (!lru_.empty() && maskBytes_ + bytes > maxMaskBytes_) {
    auto old = masks_.find(lru_.back());
    // Must subtract the same sum that was added for this entry, or maskBytes_ drifts away from
    // what the cache holds.
    maskBytes_ -= old->second.mask.alpha.size() + sizeof(Entry) + std::get<3>(old->first).size();
    masks_.erase(old);
    lru_.pop_back();
  }
  maskBytes_ += bytes;
  // The list takes its copy before the key is moved into the map, and the entry needs the new
  // node's iterator.
  lru_.push_front(key);
  auto [it, _] = masks_.emplace(std::move(key), Entry{std::move(mask), lru_.begin()});
  return it->second.mask.width > 0 ? &it->second.mask : nullptr;
}

}  // namespace engine
