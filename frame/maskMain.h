#pragma once
// A full-screen mask; its first child is the mask panel.
#include "engine/core/Component.h"

namespace pinyin {

class maskMain : public engine::Component {
 public:
  static inline engine::Ref<maskMain> instance;
  engine::Ref<engine::SceneObject> maskPanel;
  void start() override;
  void toggleMask(bool show);
};

// Remembers its first child as the panel and puts its canvas on the scene's main camera.
class openNextCtrl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;
  void start() override;
};

}  // namespace pinyin
