/*
 * Keeps toggles, dropdowns and sliders in step with what they show. Each setter returns at once
 * when the value would not change; otherwise it stores the value and refreshes the visuals before
 * the event runs, so listeners find the control up to date. As an unchanged value skips the
 * refresh, start does the first one.
 */
#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Toggle::setIsOn(bool on, bool notify) {
  if (on == isOn) return;
  isOn = on;
  refresh();
  if (notify) onValueChanged.invoke(world(), Value(on));
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (interactable && isActiveAndEnabled()) setIsOn(!isOn);
}

void Toggle::refresh() {
  if (auto* g = graphic.get()) g->setActive(isOn);
}

void Dropdown::setValue(int index, bool notify) {
  // With 3 options, index 7 becomes 2 and -1 becomes 0. No options gives 0, because clamp needs an
  // upper bound not below the lower.
  int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value) return;
  value = clamped;
  refresh();
  if (notify) onValueChanged.invoke(world(), Value(value));
}

const std::string& Dropdown::selectedText() const {
  static const std::string empty;
  return value >= 0 && value < static_cast<int>(options.size()) ? options[value] : empty;
}

void Dropdown::refresh() {
  if (auto* t = captionText.get()) t->text = selectedText();
}

void Slider::setValue(float v, bool notify) {
  // minValue may exceed maxValue, but clamp requires ordered bounds.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float c = std::clamp(v, lo, hi);
  if (c == value) return;
  value = c;
  refresh();
  if (notify) onValueChanged.invoke(world(), Value(value));
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::refresh() {
  if (auto* f = fillRect.get()) {
    Vec2 a = f->transform().anchorMax();
    f->transform().setAnchorMax({normalizedValue(), a.y});
  }
}

void Slider::setFromScreen(Vec2 p) {
  if (!interactable) return;
  Vec3 c[4];
  transform().worldCorners(c);
  Vec2 half = Transform::rootRectSize() * 0.5f;
  // Adding half the canvas moves the corners from a centred origin to the pointer's lower-left
  // one. On a 1920 wide canvas, corners at -100 and 100 become 860 and 1060, and a pointer at 910
  // gives 0.25.
  float left = c[0].x + half.x, right = c[2].x + half.x;
  if (right <= left) return;
  setValue(minValue + clamp01((p.x - left) / (right - left)) * (maxValue - minValue));
}

void Slider::onPointerDown(const PointerEvent& e) { setFromScreen(e.position); }
void Slider::onDrag(const PointerEvent& e) { setFromScreen(e.position); }

}  // namespace engine
