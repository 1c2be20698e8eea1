#pragma once
// Press feedback for a sprite button on a 2D collider: held, the sprite darkens step by step to
// 0.8; let go, it brightens back to white; let go without having left the collider, the button is
// clicked.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class buttonKeyDown : public engine::Component, public engine::ColliderMouseHandler {
 public:
  static constexpr float kStep = 0.01f;  // per channel, per physics step
  static constexpr float kDark = 0.8f;

  engine::Ref<engine::SpriteRenderer> sprite;  // its own when unset
  engine::Ref<engine::Button> button;          // its own when unset
  std::string state;                           // "sub" darkening, "add" brightening
  bool inside = false;                         // the pointer has not left since the press

  void start() override;
  void fixedUpdate() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseExit() override;
  void onMouseUp() override;
};

}  // namespace pinyin
