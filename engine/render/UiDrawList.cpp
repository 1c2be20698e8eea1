/*
 * Walks the loaded scenes depth-first and flattens their UI graphics into one list in drawing
 * order. Each graphic is tagged with a sorting group, and its world corners are projected onto the
 * reference canvas by the mapping of its outermost canvas. The groups are then sorted, and the
 * items are dealt into the output by counting, which keeps hierarchy order within a group. Hit
 * testing works on the projected corners, and the same mapping run backwards takes a reference
 * point into an object's local space.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/core/CachedCast.h"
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

  // Rectangle, reference size and screen size are read once here, so a mapping holds only as long
  // as those do not change. A world-space canvas prefers its own camera to the main one.
  CanvasMapping(World& world, Canvas* c) : root(c), rect(c->transform().rect()), ref(Transform::rootRectSize()) {
    if (c->renderMode == Canvas::WorldSpace) {
      camera = c->worldCamera.get() ? c->worldCamera.get() : Camera::main(world);
      screen = world.app().screenSize();
    }
  }

  // Goes through the camera when there is one, otherwise through the canvas's own rectangle. With
  // a reference width of 1920, screen x 640 of 1280 gives 960; so does local x 0 in a rectangle
  // starting at -400 and 800 wide.
  Vec2 map(Vec3 w) const {
    if (camera && screen.x > 0 && screen.y > 0) {
      Vec3 s = camera->worldToScreenPoint(w);
      return {s.x * ref.x / screen.x, s.y * ref.y / screen.y};
    }
    Vec3 l = root->transform().inverseTransformPoint(w);
    float sx = rect.width != 0 ? ref.x / rect.width : 1, sy = rect.height != 0 ? ref.y / rect.height : 1;
    return {(l.x - rect.x) * sx, (l.y - rect.y) * sy};
  }

  // The world point that map takes to p (in the canvas's plane).
  Vec3 unmap(Vec2 p) const {
    // Unlike map, this divides by the reference size, so that has to be positive too.
    if (camera && screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)
      return camera->screenToWorldPoint(
          {p.x * screen.x / ref.x, p.y * screen.y / ref.y, root->transform().position().z});
    float sx = ref.x != 0 ? rect.width / ref.x : 1, sy = ref.y != 0 ? rect.height / ref.y : 1;
    return root->transform().transformPoint({p.x * sx + rect.x, p.y * sy + rect.y, 0});
  }
};

}  // namespace

// Scratch storage kept between collections. Items refer to groups, and groups to mappings, by
// index, because the vectors may move their elements as they grow.
struct UiDrawListBuilder::Buffers {
  struct Group {
    Canvas* canvas;
    size_t mapping;
  };
  struct Item {
    UiDrawItem item;
    size_t group;
  };
  World* world = nullptr;
  std::vector<CanvasMapping> mappings;
  std::vector<Group> groups;
  std::vector<Item> items;
  std::vector<size_t> order, start, outAt;

  static constexpr size_t kNone = static_cast<size_t>(-1);

  // group and mapping are passed by value, so what a nested canvas changes reaches its own subtree
  // and not its siblings. An inactive object or a disabled canvas cuts off everything below it.
  void visit(SceneObject& o, size_t group, size_t mapping) {
    if (!o.activeInHierarchy()) return;
    Canvas* c = nullptr;
    for (const auto& comp : o.components())
      if (auto* k = cachedCast<Canvas>(comp.get()); k && comp->alive()) {
        c = k;
        break;
      }
    if (c) {
      if (!c->enabled()) return;
      // Only the outermost canvas creates a mapping; canvases nested in it project through the
      // same one.
      if (mapping == kNone) {
        mappings.emplace_back(*world, c);
        mapping = mappings.size() - 1;
      }
      if (group == kNone || c->overrideSorting) {
        groups.push_back(Group{c, mapping});
        group = groups.size() - 1;
      }
    }
    // Outside a canvas graphics are skipped, yet the children are still visited, since a canvas
    // may sit deeper.
    if (group != kNone)
      for (const auto& comp : o.components())
        if (auto* g = cachedCast<Graphic>(comp.get()); g && g->enabled()) add(group, *g);
    for (auto& child : o.children()) visit(*child, group, mapping);
  }

  void add(size_t group, Graphic& g) {
    UiDrawItem item{&g, groups[group].canvas, {}, 1};
    Vec3 w[4];
    g.transform().worldCorners(w);
    const CanvasMapping& m = mappings[groups[group].mapping];
    for (int i = 0; i < 4; ++i) item.corners[i] = m.map(w[i]);
    float h = g.transform().rect().height;
    // The projected left edge over the graphic's own height: an edge of 240 for a height of 100
    // gives 2.4. A height of zero keeps the factor 1.
    if (h > 0) item.unitsToReference = (item.corners[1] - item.corners[0]).length() / h;
    items.push_back({item, group});
  }
};

UiDrawListBuilder::UiDrawListBuilder() : buffers_(std::make_unique<Buffers>()) {}
UiDrawListBuilder::~UiDrawListBuilder() = default;

void UiDrawListBuilder::collect(World& world, std::vector<UiDrawItem>& out) {
  Buffers& b = *buffers_;
  b.world = &world;
  // Clearing keeps the capacity, which is what lets repeated collections run without allocating.
  b.mappings.clear();
  b.groups.clear();
  b.items.clear();
  for (Scene* s : world.loadedScenes())
    for (auto& root : s->roots()) b.visit(*root, Buffers::kNone, Buffers::kNone);
  // Groups by sorting order (stable), then each group's items in hierarchy order.
  b.order.resize(b.groups.size());
  for (size_t i = 0; i < b.order.size(); ++i) b.order[i] = i;
  // Ties broken by group index: the stable order without stable_sort's temporary buffer.
  std::sort(b.order.begin(), b.order.end(), [&](size_t x, size_t y) {
    int ox = b.groups[x].canvas->sortingOrder, oy = b.groups[y].canvas->sortingOrder;
    return ox != oy ? ox < oy : x < y;
  });
  // Counts are stored one slot up so that the running sum yields offsets: groups of 2, 3 and 1
  // items give 0, 2, 5, 6, and neighbouring entries differ by the group's size.
  b.start.assign(b.groups.size() + 1, 0);  // input offsets per group
  for (const auto& it : b.items) ++b.start[it.group + 1];
  for (size_t i = 1; i < b.start.size(); ++i) b.start[i] += b.start[i - 1];
  out.resize(b.items.size());
  // Output offset of each group's run, in sorted order.
  b.outAt.resize(b.groups.size());
  size_t cursor = 0;
  for (size_t g : b.order) {
    // With those sizes and the sorted order 1, 0, 2, group 1 starts at 0, group 0 at 3 and group 2
    // at 5.
    b.outAt[g] = cursor;
    cursor += b.start[g + 1] - b.start[g];
  }
  // Each write advances its group's offset; items are read in the order they were visited, so that
  // order survives inside the group.
  for (const auto& it : b.items) out[b.outAt[it.group]++] = it.item;
}

std::vector<UiDrawItem> collectUiDrawList(World& world) {
  UiDrawListBuilder builder;
  std::vector<UiDrawItem> out;
  builder.collect(world, out);
  return out;
}

// Solves p = o + u*a + v*b for the bottom edge a and left edge b; p is inside when both factors
// lie in 0..1, borders included. For a = (4,0), b = (0,2) and offset (1,1), u is 0.25 and v is
// 0.5. A quad flattened to a line has det 0 and contains nothing.
bool uiItemContains(const UiDrawItem& item, Vec2 p) {
  Vec2 o = item.corners[0], a = item.corners[3] - o, b = item.corners[1] - o, d = p - o;
  float det = a.x * b.y - a.y * b.x;
  if (det == 0) return false;
  float u = (d.x * b.y - d.y * b.x) / det, v = (a.x * d.y - a.y * d.x) / det;
  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool uiPointToLocal(World& world, const SceneObject& o, Vec2 point, Vec3& local) {
  Canvas* outer = nullptr;
  // Walks up to the top without stopping, so the last canvas found is the outermost. On failure
  // local is left untouched.
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) outer = c;
  if (!outer) return false;
  CanvasMapping m(world, outer);
  local = o.transform().inverseTransformPoint(m.unmap(point));
  return true;
}

}  // namespace engine
