#pragma once
// Input controls: Toggle and Dropdown, each with a change event of persistent calls and listeners.
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"

namespace engine {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Ref<SceneObject> graphic;   // shown while on
  EventCalls onValueChanged;  // dynamic argument: the new bool

  void start() override { refresh(); }
  // Sets the value; a change runs onValueChanged unless notify is false.
  void setIsOn(bool on, bool notify = true);
  void onPointerClick(const PointerEvent&) override;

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

 private:
  void refresh();
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  float value = 0;
  Ref<SceneObject> fillRect;  // its rectangle's right anchor follows the value
  EventCalls onValueChanged;  // dynamic argument: the new float

  void start() override { refresh(); }
  // Sets the value (clamped); a change runs onValueChanged unless notify is false.
  void setValue(float v, bool notify = true);
  float normalizedValue() const;
  // Dragging sets the value from the pointer's place along the slider.
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  void setFromScreen(Vec2 p);
  void refresh();
};

}  // namespace engine
