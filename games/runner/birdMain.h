#pragma once
// The bird row: the bear's run under the tapped bird, the box opening and the prize it drops.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace pinyin::pingyin {

class birdMain : public engine::Component {
 public:
  static engine::Ref<birdMain> instance;

  engine::Ref<engine::SceneObject> bear;
  int objIndex = 0;
  engine::Ref<engine::SceneObject> tapObj;
  engine::Vec2 tapPosition;
  engine::Vec2 bearInitPosition;
  float moveSpeed = 0;
  bool first = true;
  bool tapStatus = false;
  bool paoStatus = false;
  bool boxStatus = false;
  std::vector<std::string> yesArr, noArr;
  engine::Ref<engine::SceneObject> jiangpinTempGameObject;

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void pao();
  void openBox();
  // The prize objects' parent, "jiangpin" beside the bird row.
  engine::SceneObject* jiangpin() const;
};

}  // namespace pinyin::pingyin
