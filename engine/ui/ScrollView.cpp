/*
 * Scrolls content by moving its anchored y between 0 and maxOffset, then shows or hides its direct
 * children to match. Drags and the per-frame update both go through setOffset, which clamps and
 * culls.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void ScrollView::start() {
  if (!viewport) viewport = object().find("Viewport");
  if (!content) content = object().find("Viewport/Content");
}

float ScrollView::offset() const {
  auto* c = content.get();
  return c ? c->transform().anchoredPosition().y : 0;
}

float ScrollView::maxOffset() const {
  auto* c = content.get();
  auto* v = viewport.get();
  if (!c || !v) return 0;
  // Content 500 high in a viewport of 300 gives 200; content shorter than the viewport gives 0, so
  // it cannot scroll.
  return std::max(0.0f, c->transform().rect().height - v->transform().rect().height);
}

void ScrollView::setOffset(float y) {
  auto* c = content.get();
  if (!c) return;
  Vec2 p = c->transform().anchoredPosition();
  c->transform().setAnchoredPosition({p.x, std::clamp(y, 0.0f, maxOffset())});
  cull();
}

void ScrollView::onDrag(const PointerEvent& e) {
  if (!interactable) return;
  // Screen pixels to the view's own units.
  Vec3 c[4];
  transform().worldCorners(c);
  float h = transform().rect().height, screenH = c[1].y - c[0].y;
  // A view 200 units high covering 400 pixels gives 0.5, so a 10 pixel drag scrolls 5 units. A
  // degenerate size falls back to 1.
  float scale = screenH > 0 && h > 0 ? h / screenH : 1;
  setOffset(offset() + e.delta.y * scale);
}

void ScrollView::update() {
  // Content may change size (rows added): keep the offset in range and the culling current.
  setOffset(offset());
}

void ScrollView::cull() {
  auto* v = viewport.get();
  auto* c = content.get();
  if (!v || !c) return;
  Vec3 vc[4];
  v->transform().worldCorners(vc);
  const float eps = 0.5f;
  for (auto& child : c->children()) {
    Vec3 cc[4];
    child->transform().worldCorners(cc);
    // Corner 0 is the bottom and corner 1 the top. With the viewport's bottom at 100, a child's
    // bottom at 99.6 still counts as inside, while 99.4 hides it.
    bool inside = cc[0].y >= vc[0].y - eps && cc[1].y <= vc[1].y + eps;
    if (child->activeSelf() != inside) child->setActive(inside);
  }
}

}  // namespace engine
