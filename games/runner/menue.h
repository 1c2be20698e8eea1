#pragma once
// The group menu: the walker steps along the group stops to the tapped group, then opens it.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace pinyin::menue {

class player : public engine::Component {
 public:
  static engine::Ref<player> instance;
  bool starMove = false;
  engine::Ref<engine::SceneObject> tapButtonObject;
  int nowIndex = 0;
  std::vector<engine::Vec2> positions;  // world x and y of each group's stop

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;
  const std::vector<std::string>& groups() const;
};

// A group button: sets the walker's target and starts it.
class groupButton : public engine::Component {
 public:
  void onClick();
};

}  // namespace pinyin::menue
