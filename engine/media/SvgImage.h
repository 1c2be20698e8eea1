#pragma once
// An SVG picture, rasterised through SDL2_image at the pixel size it is drawn at.
//
// The document is parsed and rasterised anew for each size asked for; the last few rasters are
// kept (least recently used first out), so a picture drawn at the same size frame after frame is
// rasterised once. Natural size: the document's width and height (or its viewBox), in whole
// pixels; a document that gives neither, or one larger than kMaxSide, is refused. Main thread only.
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/media/PixelImage.h"

namespace engine {

class SvgImage {
 public:
  static constexpr size_t kMaxRasters = 4;  // kept per picture
  static constexpr int kMaxSide = 4096;     // larger requests are scaled down to fit

  // Null, with one log line naming `what`, when the bytes are not a drawable SVG. natural, when
  // given, receives the picture at its natural size.
  static std::shared_ptr<SvgImage> decode(std::span<const uint8_t> bytes, std::string_view what,
                                          PixelImage* natural = nullptr);

  // Natural size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  // The whole picture scaled uniformly to fit width x height pixels (the natural aspect is kept,
  // as SDL2_image does); the same raster while that size stays cached. Null when it cannot be
  // rasterised.
  std::shared_ptr<const PixelImage> rasterAt(int width, int height);
  // The size in pixels that draws the picture `scale` times its natural size, capped at kMaxSide.
  struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
  };
  Size sizeForScale(float scale) const;
  // Rasterisations done so far, and rasters kept now.
  int rasterCount() const { return rasterCount_; }
  size_t cachedRasters() const { return cache_.size(); }

 private:
  struct Entry {
    Size size;
    std::shared_ptr<const PixelImage> pixels;
  };
  std::vector<uint8_t> bytes_;
  int width_ = 0, height_ = 0;
  std::list<Entry> cache_;  // most recently used first
  int rasterCount_ = 0;
  bool failedLogged_ = false;
};

}  // namespace engine
