#pragma once
// Puts the insect cards below it back as they were: every card's children at the card, turned as
// at the start and shown, the picture of a two-piece card clear again.
#include <vector>

#include "engine/core/SceneObject.h"

namespace pinyin {

class chongziBack : public engine::Component {
 public:
  void start() override;
  void Back();

 private:
  struct Recorded {
    engine::Ref<engine::SceneObject> child;
    engine::Quat rotation;
  };
  std::vector<Recorded> rotations_;
};

}  // namespace pinyin
