#pragma once
// A windmill: turns about z at a steady rate, on the physics step.
#include "engine/core/SceneObject.h"

namespace pinyin {

class fengche : public engine::Component {
 public:
  static constexpr float kTurnSpeed = 100;  // degrees a second

  void fixedUpdate() override;
};

}  // namespace pinyin
