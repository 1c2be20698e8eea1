#pragma once
// Shows only the buttons of a paged row that lie wholly inside this rectangle, so the pages
// beside the current one (and a page sliding past) never draw outside the panel.
#include "engine/core/Component.h"

namespace pinyin::shizipindu {

class PageClip : public engine::Component {
 public:
  void onEnable() override;
  void update() override;
  // Shows or hides every button of the row (child 0: pages, each holding buttons).
  void clip();
};

}  // namespace pinyin::shizipindu
