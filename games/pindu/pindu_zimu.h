#pragma once
// A letter tile: dragged by the finger, taken by the answer box on contact, then home and hidden.
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/ui/Widgets.h"

namespace pinyin::pindu {

class pindu_zimu : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::Text> text;
  engine::Vec2 MousePosition;
  engine::Vec2 Distance;
  engine::Vec2 Ps;
  bool move = true;

  void start() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUp() override;
  void onTriggerEnter2D(engine::Collider2D& other) override { touched(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { touched(other); }

  // The answer label for a tile: its great-grandparent's "Canvas", that object's first child.
  static engine::Text* answerLabel(engine::SceneObject& tile);

 private:
  engine::Vec2 pointerWorld() const;
  void touched(engine::Collider2D& other);
  engine::Routine rememberHome();
  engine::Routine goHome();
};

}  // namespace pinyin::pindu
