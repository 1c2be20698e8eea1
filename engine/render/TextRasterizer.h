#pragma once
// Text to alpha masks through SDL2_ttf, with fonts cached per pixel size and masks per text.
// Both caches are bounded, the least recently used going first: at most kMaxFonts open faces
// (each holds its own FreeType and HarfBuzz state, about 200 KB) and masks up to a byte budget.
// A text may name its font: "" is the default (Noto Sans CJK SC), kLettersFont is Andika, whose
// single-storey a and g are the letters children learn. A text holding a character the named
// font lacks (a hanzi in a letters text) is drawn whole in the default font.
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/render/Raster.h"

namespace engine {

class TextRasterizer {
 public:
  // Noto Sans CJK SC: face 2 of the Noto CJK collection (hanzi and every tone-marked letter).
  static std::filesystem::path defaultFontFile();
  static constexpr int kDefaultFace = 2;
  static constexpr std::string_view kLettersFont = "letters";
  static std::filesystem::path lettersFontFile();

  static constexpr size_t kMaxFonts = 16;
  static constexpr size_t kMaxMaskBytes = size_t{8} << 20;

  explicit TextRasterizer(std::filesystem::path fontFile = defaultFontFile(), int face = kDefaultFace,
                          size_t maxMaskBytes = kMaxMaskBytes, size_t maxFonts = kMaxFonts);
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The mask of text at pixelSize, wrapped at wrapWidth pixels (0: at newlines only), lines
  // aligned 0 left, 1 centre, 2 right. Null for empty text or when the font cannot open.
  // Valid until the next call.
  const raster::Mask* render(std::string_view text, int pixelSize, int wrapWidth = 0, int lineAlign = 0,
                             std::string_view font = {});
  // Rows from the top of a rendered mask to the baseline of its first line; 0 when the font
  // cannot open.
  int baseline(int pixelSize, std::string_view font = {});
  // Unity-style rich-text tags (<b>, <i>, <color=..>, <size=..>) removed; the text is drawn plain.
  static std::string stripTags(std::string_view text);

  size_t cachedMasks() const { return masks_.size(); }
  size_t cachedMaskBytes() const { return maskBytes_; }
  size_t openFonts() const { return fonts_.size(); }

 private:
  struct FontCloser {
    void operator()(void* font) const;
  };
  using Key = std::tuple<int, int, int, std::string, int>;  // ..., font slot
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    raster::Mask mask;
    std::list<Key>::iterator use;
  };
  void* font(int slot, int pixelSize);
  // The font slot that draws all of text: the named font's when it has every character.
  int slotFor(std::string_view text, int pixelSize, std::string_view font);

  std::filesystem::path file_;
  int face_;
  struct OpenFont {
    std::unique_ptr<void, FontCloser> font;
    uint64_t used = 0;
  };
  size_t maxMaskBytes_, maxFonts_;
  size_t maskBytes_ = 0;
  uint64_t clock_ = 0;
  bool ttfReady_ = false;
  bool warned_[2] = {false, false};
  std::map<std::pair<int, int>, OpenFont> fonts_;  // (slot, size)
  std::unordered_map<Key, Entry, KeyHash> masks_;
  std::list<Key> lru_;  // most recent first
};

}  // namespace engine
