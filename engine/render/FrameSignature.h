#pragma once
// A hash of what a frame shows, so a renderer can skip a frame that would come out as the last.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class World;

// A multiply-and-shift mix over the bytes added, eight at a time (the tail with its length).
struct FrameHasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (; n >= 8; b += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      mix(w);
    }
    if (n) {
      uint64_t w = 0;
      std::memcpy(&w, b, n);
      mix(w ^ (uint64_t{n} << 56));
    }
  }
  void mix(uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  template <typename T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(std::string_view s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(Color c) { add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }
  void add(Vec2 v) { add(std::array<float, 2>{v.x, v.y}); }
  void add(Rect r) { add(std::array<float, 4>{r.x, r.y, r.width, r.height}); }
};

// True when the world has an active world renderer (sprites or lines in world space).
bool hasWorldRenderers(World& world);

// Adds what one item shows (its graphic's corners, colour, sprite, fill and text) to h. False when
// it cannot tell: the graphic shows a render texture, drawn into as it shows.
bool addDrawItem(FrameHasher& h, const UiDrawItem& item);

// Adds what the draw list shows (every graphic's corners, colour, sprite, fill and text) to h.
// False when the list cannot tell: a graphic shows a render texture, drawn into as it shows.
bool addDrawList(FrameHasher& h, const std::vector<UiDrawItem>& items);

}  // namespace engine
