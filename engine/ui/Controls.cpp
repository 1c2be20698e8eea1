#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/core/World.h"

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

}  // namespace engine
