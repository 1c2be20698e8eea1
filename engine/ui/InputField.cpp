#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void InputField::findParts() {
  if (!textComponent)
    if (auto* t = object().find("Text")) textComponent = t->getComponent<Text>();
  if (!placeholder) placeholder = object().find("Placeholder");
}

void InputField::setText(std::string value, bool notify) {
  if (value == text) return;
  text = std::move(value);
  refresh();
  if (notify) onValueChanged.invoke(world(), Value(text));
}

void InputField::onPointerClick(const PointerEvent&) {
  if (interactable && isActiveAndEnabled()) activateInputField();
}

void InputField::activateInputField() {
  focused_ = true;
  world().events().setSelected(&object());
}

void InputField::deactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (world().events().selected() == &object()) world().events().setSelected(nullptr);
  onEndEdit.invoke(world(), Value(text));
}

void InputField::onDisable() { focused_ = false; }

void InputField::refresh() {
  findParts();
  if (auto* t = textComponent.get()) t->text = text;
  if (auto* p = placeholder.get()) p->setActive(text.empty());
}

}  // namespace engine
