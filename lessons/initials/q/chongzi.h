#pragma once
// One of lesson q's insects: released over, it asks the elf to take it.
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"

namespace pinyin::shenmu::q19 {

class chongzi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  void onMouseUpAsButton() override;
};

}  // namespace pinyin::shenmu::q19
