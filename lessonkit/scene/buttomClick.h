#pragma once
// A button that opens a scene by name, without the loading screen.
#include <string>

#include "engine/core/SceneObject.h"

namespace pinyin {

class buttomClick : public engine::Component {
 public:
  void buttonClick(std::string val);
};

}  // namespace pinyin
