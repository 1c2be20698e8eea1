#pragma once
// Lesson k's frog step: remembers which insect the frog is eating (thisName).
#include <string>

#include "engine/core/SceneObject.h"

namespace pinyin::shenmu::k16 {

class kMain : public engine::Component {
 public:
  static inline engine::Ref<kMain> instance;
  std::string thisName;

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance.get() == this) instance.reset();
  }
};

}  // namespace pinyin::shenmu::k16
