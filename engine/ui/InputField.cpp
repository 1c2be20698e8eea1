/*
 * Turns each frame's typing into edits of the focused field's text and reports them. A click
 * focuses the field and selects it; update then feeds the typing through setText, and Enter or
 * losing the selection goes through deactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void InputField::findParts() {
  // References already set are kept. Since refresh runs this each time, children added after start
  // are still found.
  if (!textComponent)
    if (auto* t = object().find("Text")) textComponent = t->getComponent<Text>();
  if (!placeholder) placeholder = object().find("Placeholder");
}

void InputField::setText(std::string value, bool notify) {
  if (value == text) return;
  text = std::move(value);
  refresh();
  // Runs after refresh, so listeners already see the new label.
  if (notify) onValueChanged.invoke(world(), Value(text));
}

void InputField::onPointerClick(const PointerEvent&) {
  if (interactable && isActiveAndEnabled()) activateInputField();
}

void InputField::activateInputField() {
  focused_ = true;
  world().events().setSelected(world(), &object());
}

void InputField::deactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection, because setSelected calls back through onDeselect; the guard
  // above then stops a second onEndEdit.
  focused_ = false;
  if (world().events().selected() == &object()) world().events().setSelected(world(), nullptr);
  onEndEdit.invoke(world(), Value(text));
}

// Drops the focus without running onEndEdit.
void InputField::onDisable() { focused_ = false; }

void InputField::update() {
  if (!focused_) return;
  const Input& in = world().input();
  if (in.typedText().empty() && in.backspaces() == 0 && !in.submitted()) return;
  std::string t = text;
  for (int i = 0; i < in.backspaces() && !t.empty(); ++i) {
    // Remove one whole UTF-8 character.
    size_t end = t.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) --end;
    // Backspacing "né" (6E C3 A9) steps from A9 back to C3 and leaves "n".
    t.erase(end);
  }
  t += in.typedText();
  if (t != text) setText(t);
  // Comes after setText so that onEndEdit gets text typed in the same frame.
  if (in.submitted()) deactivateInputField();
}

void InputField::refresh() {
  findParts();
  if (auto* t = textComponent.get()) t->text = text;
  if (auto* p = placeholder.get()) p->setActive(text.empty());
}

}  // namespace engine
