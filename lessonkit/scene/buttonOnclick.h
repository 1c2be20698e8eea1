#pragma once
// A button pressed by the pointer coming over its 2D collider.
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class buttonOnclick : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::Button> button;  // its own when unset

  void start() override;
  void onMouseEnter() override;
};

}  // namespace pinyin
