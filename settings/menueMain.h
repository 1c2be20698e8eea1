#pragma once
// The control centre of the settings panel and its return button.
#include "engine/core/Component.h"

namespace pinyin::menue {

// Finds the dialogs beside it: "settime", "jzyz", "top", "hei" and "contact_tanchu".
class main : public engine::Component {
 public:
  static inline engine::Ref<main> instance;
  engine::Ref<engine::SceneObject> settimeObj;
  engine::Ref<engine::SceneObject> jzyzObj;
  engine::Ref<engine::SceneObject> top;
  engine::Ref<engine::SceneObject> hei;
  engine::Ref<engine::SceneObject> linkOurPanel;

  void awake() override;
  void start() override;

 private:
  void findParts();
};

class closeSetting : public engine::Component {
 public:
  void closeui();
};

}  // namespace pinyin::menue
