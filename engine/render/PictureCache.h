#pragma once
// Pictures resampled to the size and sub-pixel offset they are drawn at, so a picture drawn
// again is a copy of rows. Entries live while they are drawn: one not drawn for kKeepFrames
// frames is dropped, and beyond kMaxBytes the least recently drawn go first.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"
#include "engine/render/Raster.h"

namespace engine {

class PictureCache {
 public:
  static constexpr uint64_t kKeepFrames = 120;
  static constexpr size_t kMaxBytes = size_t{96} << 20;

  // src's sub-rectangle (pixels, y from the top row) drawn upright over extent pixels from an
  // origin at frac within its pixel (see raster::scalePicture). owner keeps src alive: a
  // picture whose owner has gone is made again. src's pixels must not change while it is cached.
  const raster::ScaledPicture& get(const PixelImage& src, const std::shared_ptr<const void>& owner, Rect srcRect,
                                   Vec2 frac, Vec2 extent, bool bilinear);
  // Ends a frame and drops what has not been drawn lately.
  void endFrame();

  size_t size() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct Key {
    const PixelImage* image;
    const uint8_t* pixels;
    int width, height;
    float rect[4];
    float frac[2];
    float extent[2];
    bool bilinear;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::weak_ptr<const void> owner;
    raster::ScaledPicture picture;
    uint64_t drawn = 0;
  };
  void drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  uint64_t frame_ = 0;
  size_t bytes_ = 0;
};

}  // namespace engine
