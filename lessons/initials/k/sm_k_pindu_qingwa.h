#pragma once
// Lesson k's frog in the read-aloud step: Enter() sends its animation back to "idle".
#include "engine/core/SceneObject.h"

namespace pinyin::shenmu::k16 {

class sm_k_pindu_qingwa : public engine::Component {
 public:
  void Enter();
};

}  // namespace pinyin::shenmu::k16
