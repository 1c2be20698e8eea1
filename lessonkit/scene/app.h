#pragma once
// An apple and a hedgehog: a tap drops the apple; once it lands the hedgehog rolls over to it
// and eats it.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

// The hedgehog. It takes one apple at a time: from the tap until it has rolled to the apple it
// accepts no taps.
class ciwei : public engine::Component {
 public:
  static inline engine::Ref<ciwei> instance;
  static constexpr float kRollSpeed = 400;  // units a second
  static constexpr float kTurnSpeed = 400;  // degrees a second

  engine::Ref<engine::Animator> anim;  // its own when unset
  bool dianji = true;                  // accepts taps
  engine::Vec3 Ps;                     // its own local position at the tap
  engine::Vec3 Ps_app;                 // the apple's local position at the tap
  engine::Ref<engine::SceneObject> appObj;
  std::string direction;  // the roll's animation parameter: "right" or "left"
  bool roll = false;

  void awake() override;
  void start() override;
  void update() override;
  // The walk back: direction parameter on, "idle" off, no roll, taps again, upright.
  void back();

  // A tap on apple: remembers both positions and the apple; no taps until the roll is over.
  void take(engine::SceneObject& apple);
  // The apple is down: turn towards it, eat, roll.
  void landed();
};

// The apple: falls when tapped while the hedgehog accepts taps.
class app : public engine::Component {
 public:
  static constexpr float kFallSpeed = 300;  // units a second
  static constexpr float kGround = -366;    // the fall ends below this y

  float fall = 0;     // the y the fall goes on from
  engine::Vec3 Ps;    // local position at start
  bool down = false;  // falling

  void start() override;
  void update() override;
  void dianji();
  // Back in place, shown, and the hedgehog takes taps again.
  void back();
};

}  // namespace pinyin
