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
  void add(Vec3 v) { add(std::array<float, 3>{v.x, v.y, v.z}); }
  void add(Rect r) { add(std::array<float, 4>{r.x, r.y, r.width, r.height}); }
};

class Texture;
class Transform;

// Adds where the transform puts the object's plane (origin and unit axes in world space).
void addPlacement(FrameHasher& h, const Transform& t);

// Adds what a texture shows: itself, and for a render texture its pixel buffer and paint count,
// which change whenever it is painted or a video frame is swapped in.
void addTexture(FrameHasher& h, const Texture* texture);

// Adds what the world-space renderers show (each renderer's state, in drawing order) and the
// main camera's mapping. False when a renderer cannot tell what it shows.
bool addWorldRenderers(FrameHasher& h, World& world);

// Adds what one item shows (its graphic's corners, colour, sprite, fill and text) to h.
bool addDrawItem(FrameHasher& h, const UiDrawItem& item);

// Adds what the draw list shows (every graphic's corners, colour, sprite, fill and text) to h.
bool addDrawList(FrameHasher& h, const std::vector<UiDrawItem>& items);

}  // namespace engine
