#pragma once
// What the catching steps of the initials' games do every frame and on a success: the caught
// insect falls away, and once the step's insect container is empty the step moves on, once.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "lessonkit/catching.h"

namespace pinyin::kit {

struct CatchStep {
  FallingInsect fall;
  bool done = false;  // moved on already

  // One frame: the fall goes on; an empty container moves from `from` to `to` (the first frame
  // the step runs when it starts empty). Logs "虫子落下了：NAME" when a fallen insect is gone.
  // True on the frame it moves on.
  bool update(float dt, const engine::SceneObject* container, engine::SceneObject* from, engine::SceneObject* to);
};

}  // namespace pinyin::kit
