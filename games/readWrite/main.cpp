/*
 * Slides a strip of cells sideways under the finger and settles it on a cell edge once it is left
 * alone. The drag handlers move the content directly and hold off settling through isMouseEnter;
 * releasing clears that flag and the timer, after which update() counts up and calls snap() on
 * each frame past the delay. Dragging and settling both keep x between leftmost() and 0.
 */
#include "games/readWrite/main.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace pinyin::readWrite {

// With cell 400 and maxStep 10, x = -530 has the target -400 and moves to -520. Within maxStep the
// target itself is returned, so the strip neither overshoots nor jitters around it.
float snapStep(float x, float cell, float maxStep) {
  if (cell <= 0 || maxStep <= 0) return x;
  float target = std::round(x / cell) * cell;
  float gap = target - x;
  if (std::fabs(gap) <= maxStep) return target;
  return x + (gap > 0 ? maxStep : -maxStep);
}

void main::start() {
  if (!scrollContentObj) scrollContentObj = object().find("zmScroll/Viewport/Content");
  if (!centerBoxObj) centerBoxObj = object().find("aoeiuv_BG");
  if (auto* c = scrollContentObj.get()) posY = c->transform().localPosition().y;
}

main* main::of(engine::SceneObject& o) {
  for (engine::SceneObject* p = &o; p; p = p->parent())
    if (auto* m = p->getComponent<main>()) return m;
  return nullptr;
}

void main::onDrag(const engine::PointerEvent& e) {
  engine::SceneObject* content = scrollContentObj.get();
  engine::SceneObject* view = content ? content->parent() : nullptr;
  if (!view) return;
  // Screen pixels to the strip's own units.
  engine::Vec3 c[4];
  view->transform().worldCorners(c);
  float w = view->transform().rect().width, screenW = c[2].x - c[0].x;
  float scale = screenW > 0 && w > 0 ? w / screenW : 1;
  engine::Vec3 p = content->transform().localPosition();
  // leftmost() is at most 0, which std::clamp needs from its lower bound.
  float x = std::clamp(p.x + e.delta.x * scale, leftmost(), 0.0f);
  content->transform().setLocalPosition({x, posY, p.z});
}

float main::leftmost() const {
  engine::SceneObject* content = scrollContentObj.get();
  engine::SceneObject* view = content ? content->parent() : nullptr;
  if (!content || !view || zmSizeW <= 0) return 0;
  // The last cells fill the view: as many whole cells as it holds.
  int shown = std::max(1, static_cast<int>(view->transform().rect().width / zmSizeW));
  int cells = static_cast<int>(content->childCount());
  // A view 1600 wide with 400 wide cells shows 4, so 10 cells give -2400, and 4 cells or fewer
  // leave no room to move.
  return -zmSizeW * static_cast<float>(std::max(0, cells - shown));
}

void main::onEndDrag(const engine::PointerEvent&) {
  isMouseEnter = false;
  waitTime = 0;
}

void main::snap() {
  engine::SceneObject* content = scrollContentObj.get();
  if (!content) return;
  posX = content->transform().localPosition().x;
  // The defaults allow 0.5 * 20 = 10 units per call, not scaled by frame time. Both clamp ends are
  // whole multiples of the cell, so rounding stays in range.
  float x = snapStep(std::clamp(posX, leftmost(), 0.0f), zmSizeW, addApeed * speed);
  if (x != posX) content->transform().setLocalPosition({x, posY, 0});
}

void main::update() {
  if (isMouseEnter) return;
  if (waitTime >= adsoDelayTime) snap();
  waitTime += static_cast<float>(world().time().deltaTime());
}

}  // namespace pinyin::readWrite
