#pragma once
// Input controls: Toggle and Dropdown, each with a change event of persistent calls and listeners.
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"

namespace engine {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Ref<SceneObject> graphic;  // shown while on
  EventCalls onValueChanged;  // dynamic argument: the new bool

  void start() override { refresh(); }
  // Sets the value; a change runs onValueChanged unless notify is false.
  void setIsOn(bool on, bool notify = true);
  void onPointerClick(const PointerEvent&) override;
  void setIsOnBound(bool on) { setIsOn(on); }

 private:
  void refresh();
};

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  Ref<Text> captionText;      // shows the selected option
  EventCalls onValueChanged;  // dynamic argument: the new index

  void start() override { refresh(); }
  // Selects an entry (clamped to the options); a change runs onValueChanged unless notify is false.
  void setValue(int index, bool notify = true);
  const std::string& selectedText() const;
  void setValueBound(int index) { setValue(index); }

 private:
  void refresh();
};

}  // namespace engine
