/*
 * Adds a small turn to the local rotation each step; a 0.02 second step gives 2 degrees.
 */
#include "lessonkit/scene/fengche.h"

#include "engine/core/World.h"

namespace pinyin {

void fengche::fixedUpdate() {
  float turn = kTurnSpeed * world().time().fixedDeltaTime();
  transform().setLocalRotation(transform().localRotation() * engine::Quat::euler(0, 0, turn));
}

}  // namespace pinyin
