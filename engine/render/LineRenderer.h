#pragma once
// A polyline through positions (world points when useWorldSpace, else in the object's local
// space), its width and colour running from start to end along its length. Each segment is drawn
// with round ends, so corners join without gaps. Fewer than two positions draw nothing.
// reveal (0..1) draws only that share of the line's length from its start (a stroke being
// written); widths and colours stay where they are along the whole line.
#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace engine {

class LineRenderer : public WorldRenderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;
  bool useWorldSpace = true;
  bool loop = false;  // also joins the last position to the first
  float reveal = 1;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with (0, 0, 0) or drops from the end.
  void setPositionCount(int count);
  void setPosition(int index, Vec3 p);  // ignored outside 0..count-1
  Vec3 getPosition(int index) const;
  void setPositions(std::vector<Vec3> ps) { positions = std::move(ps); }
  void setWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void setReveal(float amount) { reveal = clamp01(amount); }
  void setColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }
  // World point of position index.
  Vec3 worldPosition(int index) const;

  void draw(WorldDrawContext& ctx) const override;
  bool addSignature(FrameHasher& h) const override;

 private:
  // draw's buffers, kept so a line drawn frame after frame allocates nothing.
  mutable std::vector<Vec2> pixels_;
  mutable std::vector<float> along_;
};

}  // namespace engine
