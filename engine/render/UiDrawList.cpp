#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <deque>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// Maps world points onto the reference canvas for one outermost canvas.
struct CanvasMapping {
  Canvas* root = nullptr;
  Rect rect;
  Vec2 ref;
  Camera* camera = nullptr;  // world-space canvases only
  Vec2 screen;

  CanvasMapping(World& world, Canvas* c) : root(c), rect(c->transform().rect()), ref(Transform::rootRectSize()) {
    if (c->renderMode == Canvas::WorldSpace) {
      camera = c->worldCamera.get() ? c->worldCamera.get() : Camera::main(world);
      screen = world.app().screenSize();
    }
  }

  Vec2 map(Vec3 w) const {
    if (camera && screen.x > 0 && screen.y > 0) {
      Vec3 s = camera->worldToScreenPoint(w);
      return {s.x * ref.x / screen.x, s.y * ref.y / screen.y};
    }
    Vec3 l = root->transform().inverseTransformPoint(w);
    float sx = rect.width != 0 ? ref.x / rect.width : 1, sy = rect.height != 0 ? ref.y / rect.height : 1;
    return {(l.x - rect.x) * sx, (l.y - rect.y) * sy};
  }
};

struct Group {
  Canvas* canvas;
  const CanvasMapping* mapping;
  std::vector<UiDrawItem> items;
};

struct Collector {
  World& world;
  std::deque<CanvasMapping> mappings;
  std::deque<Group> groups;

  void visit(SceneObject& o, Group* group, const CanvasMapping* mapping) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.getComponent<Canvas>()) {
      if (!c->enabled()) return;
      if (!mapping) mapping = &mappings.emplace_back(world, c);
      if (!group || c->overrideSorting) group = &groups.emplace_back(Group{c, mapping, {}});
    }
    if (group)
      for (Graphic* g : o.getComponents<Graphic>())
        if (g->enabled()) add(*group, *g);
    for (auto& child : o.children()) visit(*child, group, mapping);
  }

  void add(Group& group, Graphic& g) {
    UiDrawItem item{&g, group.canvas, {}, 1};
    Vec3 w[4];
    g.transform().worldCorners(w);
    for (int i = 0; i < 4; ++i) item.corners[i] = group.mapping->map(w[i]);
    float h = g.transform().rect().height;
    if (h > 0) item.unitsToReference = (item.corners[1] - item.corners[0]).length() / h;
    group.items.push_back(item);
  }
};

}  // namespace

std::vector<UiDrawItem> collectUiDrawList(World& world) {
  Collector col{world, {}, {}};
  for (Scene* s : world.loadedScenes())
    for (auto& root : s->roots()) col.visit(*root, nullptr, nullptr);
  std::vector<Group*> order;
  for (auto& g : col.groups) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(),
                   [](const Group* a, const Group* b) { return a->canvas->sortingOrder < b->canvas->sortingOrder; });
  std::vector<UiDrawItem> out;
  for (Group* g : order) out.insert(out.end(), g->items.begin(), g->items.end());
  return out;
}

bool uiItemContains(const UiDrawItem& item, Vec2 p) {
  Vec2 o = item.corners[0], a = item.corners[3] - o, b = item.corners[1] - o, d = p - o;
  float det = a.x * b.y - a.y * b.x;
  if (det == 0) return false;
  float u = (d.x * b.y - d.y * b.x) / det, v = (a.x * d.y - a.y * d.x) / det;
  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

}  // namespace engine
