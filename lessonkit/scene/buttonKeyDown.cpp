/*
 * The mouse handlers only record state and inside; the physics step turns state into colour, so
 * the fade does not depend on how many mouse events arrive.
 */
#include "lessonkit/scene/buttonKeyDown.h"

#include <algorithm>

#include "engine/core/World.h"

namespace pinyin {

void buttonKeyDown::start() {
  if (!sprite) sprite = object().getComponent<engine::SpriteRenderer>();
  if (!button) button = object().getComponent<engine::Button>();
}

void buttonKeyDown::fixedUpdate() {
  auto* s = sprite.get();
  if (!s) return;
  engine::Color& c = s->color;
  if (state == "sub") {
    // The limit stops the fade by itself: from white, 0.2 at 0.01 a step takes about 20 steps.
    for (float* ch : {&c.r, &c.g, &c.b}) *ch = std::max(kDark, *ch - kStep);
  } else if (state == "add") {
    for (float* ch : {&c.r, &c.g, &c.b}) *ch = std::min(1.0f, *ch + kStep);
  }
}

void buttonKeyDown::onMouseDown() { inside = true; }

void buttonKeyDown::onMouseDrag() { state = "sub"; }

void buttonKeyDown::onMouseExit() { inside = false; }

void buttonKeyDown::onMouseUp() {
  state = "add";
  if (!inside) return;
  inside = false;
  if (auto* b = button.get()) b->onClick.invoke(world());
}

}  // namespace pinyin
