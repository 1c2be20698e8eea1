#pragma once
// The map scene's root: its children are the map panels, one shown at a time.
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class mapsMain : public engine::Component {
 public:
  static inline engine::Ref<mapsMain> instance;
  void start() override;
  void openMeune(std::string name);

 private:
  void showPanel(const std::string& name);
};

// Empty scene scripts of the map.
class map01Main : public engine::Component {};
class dymData : public engine::Component {};

}  // namespace pinyin
