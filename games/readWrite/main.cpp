#include "games/readWrite/main.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace pinyin::readWrite {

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

void main::onEndDrag(const engine::PointerEvent&) {
  isMouseEnter = false;
  waitTime = 0;
}

void main::snap() {
  engine::SceneObject* content = scrollContentObj.get();
  if (!content) return;
  posX = content->transform().localPosition().x;
  float x = snapStep(posX, zmSizeW, addApeed * speed);
  if (x != posX) content->transform().setLocalPosition({x, posY, 0});
}

void main::update() {
  if (isMouseEnter) return;
  if (waitTime >= adsoDelayTime) snap();
  waitTime += static_cast<float>(world().time().deltaTime());
}

}  // namespace pinyin::readWrite
