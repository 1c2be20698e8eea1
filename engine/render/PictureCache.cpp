/*
 * Keeps resampled pictures under a key made of the source's address, pixel pointer and size
 * together with the exact placement. get returns the stored picture or resamples into its entry
 * and stamps it with the current frame; endFrame advances the frame and is the one place where
 * entries are erased, so a returned reference stays valid until then.
 */
#include "engine/render/PictureCache.h"

#include <cstring>

namespace engine {

size_t PictureCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&k.image, sizeof k.image);
  mix(&k.pixels, sizeof k.pixels);
  mix(k.rect, sizeof k.rect);
  mix(k.frac, sizeof k.frac);
  mix(k.extent, sizeof k.extent);
  return static_cast<size_t>(h ^ static_cast<uint64_t>(k.width * 31 + k.height) ^ (k.bilinear ? 7 : 0));
}

const raster::ScaledPicture& PictureCache::get(const PixelImage& src, const std::shared_ptr<const void>& owner,
                                               Rect srcRect, Vec2 frac, Vec2 extent, bool bilinear) {
  Key key{&src,
          src.rgba.data(),
          src.width,
          src.height,
          {srcRect.x, srcRect.y, srcRect.width, srcRect.height},
          {frac.x, frac.y},
          {extent.x, extent.y},
          bilinear};
  auto [it, added] = entries_.try_emplace(key);
  Entry& e = it->second;
  // Neither owner ordering before the other means they share one control block. This tells a new
  // image at a reused address from the old one.
  const bool sameOwner = !added && !e.owner.expired() && !e.owner.owner_before(owner) && !owner.owner_before(e.owner);
  if (!sameOwner) {
    // scalePicture overwrites the picture in place, so its old size must leave the total first.
    bytes_ -= e.picture.bytes();
    e.owner = owner;
    raster::scalePicture(src, srcRect, frac, extent, bilinear, e.picture);
    bytes_ += e.picture.bytes();
  }
  e.drawn = frame_;
  return e.picture;
}

void PictureCache::drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
  bytes_ -= it->second.picture.bytes();
  entries_.erase(it);
}

void PictureCache::endFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.drawn > kKeepFrames || it->second.owner.expired()) drop(it);
    it = next;
  }
  // The last entry stays even when it alone exceeds the limit.
  while (bytes_ > kMaxBytes && entries_.size() > 1) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.drawn < oldest->second.drawn) oldest = it;
    drop(oldest);
  }
}

}  // namespace engine
