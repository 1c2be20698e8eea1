#pragma once
// The river game's lily pads: a spawner that sends a pad up or down the river every second, and
// the pad that goes away by itself.
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/resources/Template.h"

namespace pinyin::game::river {

class shoot : public engine::Component {
 public:
  static constexpr float kEvery = 1;  // seconds between pads

  std::string fangxiang = "up";              // "up" or "down"
  float F = 0;                               // the push each pad gets
  std::shared_ptr<engine::Template> perfab;  // the pad

  void start() override;
  void update() override;
  // (0, 1) up, (0, -1) down, else none.
  engine::Vec2 direction() const;
  engine::SceneObject* spawn();

 private:
  double next_ = 0;  // game time of the next pad
};

class heye : public engine::Component {
 public:
  static constexpr double kLife = 4;  // seconds from its creation

  void awake() override;
};

}  // namespace pinyin::game::river
