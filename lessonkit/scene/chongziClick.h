#pragma once
// An insect card: a tap plays its sound and drops its insect off the card for a second while the
// card's picture fades in.
#include "engine/core/SceneObject.h"

namespace pinyin {

class chongziClick : public engine::Component {
 public:
  static constexpr float kFallSeconds = 1;
  static constexpr float kFallSpeed = 800;  // units a second
  static constexpr float kSpin = 6;         // of the rotation's z component, a second

  bool dianji = true;  // accepts a tap
  bool down = false;   // the insect is falling
  float time = 0;      // seconds of the fall so far

  // A tap: once until the fall is over.
  void DianJi();
  void update() override;
  void onDisable() override;

  // The falling child: the second of two, or the only one.
  engine::SceneObject* fallingChild() const;
};

}  // namespace pinyin
