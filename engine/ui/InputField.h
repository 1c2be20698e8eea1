#pragma once
// A one-line text input. Its text is mirrored into a label (by default the child "Text"); a
// placeholder (by default the child "Placeholder") shows while the text is empty. A tap selects
// the field and starts an edit; ending the edit (Enter, or another control selected) runs
// onEndEdit with the text.
#include <string>

#include "engine/ui/Widgets.h"

namespace engine {

class InputField : public Selectable {
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<SceneObject> placeholder;
  EventCalls onValueChanged;  // dynamic argument: the new text
  EventCalls onEndEdit;       // dynamic argument: the text when the edit ends

  void start() override { refresh(); }
  void onDisable() override;
  void onPointerClick(const PointerEvent&) override;
  // Selecting another control, or pressing outside any, ends the edit.
  void onDeselect() override { deactivateInputField(); }
  // While focused: takes the keyboard's typing (text, backspace, Enter ends the edit).
  void update() override;

  // Sets the text; a change runs onValueChanged unless notify is false.
  void setText(std::string value, bool notify = true);
  bool isFocused() const { return focused_; }
  void activateInputField();
  // Ends the edit (if one is running) and runs onEndEdit.
  void deactivateInputField();

 private:
  void findParts();
  void refresh();
  bool focused_ = false;
};

}  // namespace engine
