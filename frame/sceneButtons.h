#pragma once
// Buttons that open scenes: by name, from the practice menu, straight back to the index scene,
// and the map's panel switches.
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class openScenseByName : public engine::Component {
 public:
  void openScense(std::string name);
};

namespace menue {
class openSence : public engine::Component {
 public:
  void loadScnse(std::string val);
};
}  // namespace menue

class commonReturn : public engine::Component {
 public:
  void returnButtonClick();
};

class openNextScense : public engine::Component {
 public:
  void openMenue(std::string name);
};

}  // namespace pinyin
