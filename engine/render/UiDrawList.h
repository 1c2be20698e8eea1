#pragma once
// The visible UI graphics of a world in drawing order, with their corners on the reference canvas.
//
// Order: canvases by sortingOrder, then scene order (the persistent scene first, roots in order);
// within a canvas, hierarchy order (depth-first, parents before children). A nested canvas with
// overrideSorting sorts on its own; other nested canvases draw with their parent canvas.
// Reference canvas: Transform::rootRectSize() units (1920 x 1080), origin lower-left, y up.
// An overlay or camera canvas fills it; a world-space canvas goes through the main camera.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class SceneObject;
class Graphic;
class Canvas;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;    // the canvas it sorts with
  Vec2 corners[4];             // lower-left, upper-left, upper-right, lower-right
  float unitsToReference = 1;  // reference units per unit of the graphic's own rectangle (height)
};

// Active, enabled graphics under an active, enabled canvas.
std::vector<UiDrawItem> collectUiDrawList(World& world);

// The same list into `out`, reusing the builder's buffers: no allocation once they have grown.
class UiDrawListBuilder {
 public:
  UiDrawListBuilder();
  ~UiDrawListBuilder();
  void collect(World& world, std::vector<UiDrawItem>& out);

 private:
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;
};

// True when p lies inside the item's quad.
bool uiItemContains(const UiDrawItem& item, Vec2 p);

// A point on the reference canvas in the local space of o (where its children's local positions
// live), through o's outermost canvas; false when o is on no canvas.
bool uiPointToLocal(World& world, const SceneObject& o, Vec2 point, Vec3& local);

}  // namespace engine
