#pragma once
// Places the children of a rectangle in cells from its upper-left corner, left to right and then
// down, so pages, buttons and dots added or removed at run time line up.
#include "engine/core/Component.h"

namespace pinyin::shizipindu {

class Grid : public engine::Component {
 public:
  int columns = 1;
  float cellWidth = 100, cellHeight = 100;

  void update() override;
  void arrange();
};

}  // namespace pinyin::shizipindu
