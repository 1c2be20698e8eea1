#pragma once
// Lesson k's insect: a tap sends the frog's tongue for it; the tongue that touches it carries it
// away.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"

namespace pinyin::shenmu::k16 {

class sm_k_qingwa;

class sm_k_chongzi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  bool DianJi = true;
  std::string chi;  // the frog's bool that plays the tongue reaching this insect
  engine::Ref<sm_k_qingwa> qingwa;

  void start() override;
  void onMouseUpAsButton() override { tapped(); }
  // Accepted when this insect is free, the tongue holds nothing and taps are on: a star, the
  // frog stops idling and eats it.
  void tapped();
  void onTriggerEnter2D(engine::Collider2D& other) override { touched(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { touched(other); }

 private:
  void touched(engine::Collider2D& other);
};

}  // namespace pinyin::shenmu::k16
