#pragma once
// A hash of what a frame shows, so a renderer can skip a frame that would come out as the last.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class World;

// FNV-1a over the bytes added.
struct FrameHasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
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
