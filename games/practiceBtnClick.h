#pragma once
// A practice game button on the map: opens its package (the second "_"-piece of the button's
// parent name, "practice_pindu") through the version check and download panel, with the map's
// tap pacing but without the lesson rules.
#include <string>

#include "map/mapBtnClick.h"

namespace pinyin {

class practiceBtnClick : public mapBtnClick {
 public:
  void openPractice();
  std::string practiceKey() const;
};

}  // namespace pinyin
