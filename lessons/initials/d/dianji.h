#pragma once
// Lesson d's tap: once StartOn() has enabled it, one tap on the object gives a star and the
// lesson moves on 1.5 s later. The step it ends is its parent. The tapped object answers at once:
// its Animator's bool "dianji" turns on and its AudioSource plays, when it has them.
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"

namespace pinyin::shenmu::d11 {

class dianji : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  bool DianJi = false;  // taps accepted

  static constexpr double kMoveOnSeconds = 1.5;

  void start() override;
  void StartOn() { DianJi = true; }
  void onMouseUpAsButton() override { tapped(); }
  void tapped();
};

}  // namespace pinyin::shenmu::d11
