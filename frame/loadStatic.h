#pragma once
// The bootstrap: creates the persistent framework objects once per process.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pinyin {

class loadStatic : public engine::Component {
 public:
  static inline bool isFirseLoad = true;
  // The framework templates, in creation order.
  static const std::vector<std::string>& frameworkTemplates();
  void start() override;
};

// Opens the first real scene once the bootstrap has run.
class bootEnter : public engine::Component {
 public:
  std::string sceneName = "Welcome";
  void start() override;
};

}  // namespace pinyin
