#pragma once
// A lesson button on the map: tap pacing, access rules, content check, hand-over.
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class mapBtnClick : public engine::Component {
 public:
  std::string loadingText;
  void opcenScenseClick();
  engine::Routine checkResVer(std::string scenseName);
  // The lesson key: the second "_"-piece of the button's grandparent name; empty when none.
  std::string lessonKey() const;
};

}  // namespace pinyin
