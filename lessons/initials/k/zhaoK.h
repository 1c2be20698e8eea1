#pragma once
// Lesson k's late hint: gameObjectK is hidden at first and shows once the step has waited for
// the child 10 s (the count then starts from 100 s).
#include "engine/core/SceneObject.h"

namespace pinyin::shenmu::k16 {

class zhaoK : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> gameObjectK;
  float time = kFirst;

  static constexpr float kFirst = 10;
  static constexpr float kAgain = 100;

  void start() override;
  void update() override;
};

}  // namespace pinyin::shenmu::k16
