#pragma once
// The play-time limit: the per-second countdown, the time-out panel and the play-time dialog of
// the control centre.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace pinyin {

class timeout : public engine::Component {
 public:
  static inline engine::Ref<timeout> instance;

  float timer = 1;
  float timeLength = 0;
  float timeBack = 0;

  void start() override;
  void update() override { checkTimeOut(); }
  void checkTimeOut();
  // "TimeOutStorage" = timeLength, "timeBack" = timeBack.
  void saveTimeLength();
  void changeTimeLength(float value) { timeLength = value; }
  float getTimeLength() const { return timeLength; }
  // Working values back from the store (as at start).
  void loadStored();
  // A new period after the time-out gate: the stored period, or the rest of today.
  void grantNewPeriod();

  // Seconds left today by the local clock, less a 3-second margin.
  static int restOfToday(engine::World& world);
  // Seconds left today by the local clock, without the margin.
  static int restOfDay(engine::World& world);
  // A stored number of seconds; none when empty or not a number.
  static std::optional<double> storedSeconds(engine::World& world, const char* key, bool logBad = true);
  // Whole seconds as decimal text.
  static std::string formatSeconds(double seconds);

 private:
  std::string badStored_;
  // "TimeOutStorage" as last read or written, valid while the store's revision is storeRevision_.
  std::string stored_;
  uint64_t storeRevision_ = 0;
  bool storedValid_ = false;
  const std::string& storedText();
};

// On the time-out object: its first child is the panel.
class timeOutPanel : public engine::Component {
 public:
  static inline engine::Ref<timeOutPanel> instance;
  engine::Ref<engine::AudioSource> audio;

  void start() override;
  void openTimeOutPanel();
  void closeTimeOutPanel();
  bool getTimeoutPanelIsOpen() const;

 private:
  engine::SceneObject* panel() const { return object().child(0); }
};

namespace settime {

// The play-time dialog; its dimming layer is the sibling "hei".
class main : public engine::Component {
 public:
  static inline engine::Ref<main> instance;
  engine::Ref<engine::SceneObject> backMask;
  void start() override;
  void closeSetTimeout();
};

// An option button: its number is its name from the seventh character on.
class buttonClick : public engine::Component {
 public:
  void btnClick();
};

// The minutes input: the input field on its object, else the label in its child "Text".
class inputText : public engine::Component {
 public:
  void onEndEdit();
  // Sets the field's text, then ends the edit.
  void endEdit(std::string text);
  std::string fieldText() const;
  void setFieldText(const std::string& text);
};

class submit : public engine::Component {
 public:
  void submitClick();
};

class close : public engine::Component {
 public:
  void closeSettime();
};

}  // namespace settime
}  // namespace pinyin
