#pragma once
// Tabs: the page of the chosen tab is the only one shown under zm, and the chosen tab is the only
// one hidden under types.
#include "engine/core/SceneObject.h"

namespace pinyin {

class Types : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> zm;
  engine::Ref<engine::SceneObject> types;

  void start() override;
  void dianji(int a);
};

}  // namespace pinyin
