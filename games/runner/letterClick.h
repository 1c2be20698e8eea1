#pragma once
// A bird's tappable letter: starts the bear's run when taps are accepted.
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"

namespace pinyin::pingyin {

class letterClick : public engine::Component, public engine::ColliderMouseHandler {
 public:
  void onMouseDown() override;
  // The bird this letter belongs to: the nearest ancestor that is a child of the bird row.
  engine::SceneObject* birdObject() const;
};

}  // namespace pinyin::pingyin
