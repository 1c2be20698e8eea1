/*
 * Draws a polyline as a chain of round-ended pieces. Positions are turned into world points, then
 * pixels, and a running length along the pixels decides how much of the line is revealed and which
 * width and colour each piece gets. The signature covers the same inputs, so a field that draw
 * starts to use belongs there too.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Raster.h"

namespace engine {

namespace {
Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// A negative count empties the line.
void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

Vec3 LineRenderer::worldPosition(int index) const {
  Vec3 p = getPosition(index);
  return useWorldSpace ? p : transform().transformPoint(p);
}

// The placement is added for world-space lines too, though draw does not use it for them.
bool LineRenderer::addSignature(FrameHasher& h) const {
  addPlacement(h, transform());
  h.add(positions.size());
  h.bytes(positions.data(), positions.size() * sizeof(Vec3));
  h.add(std::array<float, 3>{startWidth, endWidth, reveal});
  h.add(startColor);
  h.add(endColor);
  h.add(useWorldSpace);
  h.add(loop);
  return true;
}

void LineRenderer::draw(WorldDrawContext& ctx) const {
  int n = positionCount();
  if (n < 2) return;
  std::vector<Vec2>& px = pixels_;
  px.clear();
  for (int i = 0; i < n; ++i) px.push_back(ctx.toPixels(worldPosition(i)));
  // Two positions are not closed, as that would only draw the same segment again.
  if (loop && n > 2) px.push_back(px.front());
  std::vector<float>& along = along_;
  // along[i] is the length in pixels from the start to px[i]: points (0,0), (30,0), (30,40) give
  // 0, 30, 70.
  along.assign(1, 0.0f);
  for (size_t i = 1; i < px.size(); ++i) along.push_back(along.back() + (px[i] - px[i - 1]).length());
  float total = along.back();
  // All points on one pixel position draw nothing, and the division by total below stays valid.
  if (total <= 0) return;
  bool even = startWidth == endWidth && startColor == endColor;
  auto capsule = [&](Vec2 a, Vec2 b, float t) {
    float len = (b - a).length();
    if (len <= 0) return;
    // At least one pixel wide, so a thin or far-off line does not vanish.
    float width = std::max(1.0f, (startWidth + (endWidth - startWidth) * t) * ctx.pixelsPerUnit);
    // The rectangle around the segment grown by half the width, its corners fully round.
    Vec2 dir = (b - a) * (1 / len), normal{-dir.y, dir.x};
    float h = width / 2;
    // From (10,10) to (30,10) at width 4 the corner is (8,8) and the sides are (24,0) and (0,4).
    ctx.fillShape({a - dir * h - normal * h, dir * (len + width), normal * width}, lerp(startColor, endColor, t), h);
  };
  const float shown = clamp01(reveal) * total;
  if (shown <= 0) return;
  for (size_t i = 1; i < px.size() && along[i - 1] < shown; ++i) {
    Vec2 a = px[i - 1], b = px[i];
    float len = (b - a).length();
    if (len <= 0) continue;
    // With reveal 0.5 of length 70, shown is 35, so the segment from 30 to 70 draws 5/40 = 0.125
    // of itself.
    const float visible = std::min(1.0f, (shown - along[i - 1]) / len);
    // Where width or colour change along the line, short pieces carry the change.
    int pieces = even ? 1 : std::clamp(static_cast<int>(std::ceil(len * visible / 8)), 1, 64);
    // Pieces are about 8 pixels long: 100 visible pixels make 13.
    for (int k = 0; k < pieces; ++k) {
      float f0 = visible * k / pieces, f1 = visible * (k + 1) / pieces;
      // Taken at the piece's middle and over the full length, so reveal does not shift widths or
      // colours.
      float t = (along[i - 1] + len * (f0 + f1) / 2) / total;
      capsule(a + (b - a) * f0, a + (b - a) * f1, t);
    }
  }
}

}  // namespace engine
