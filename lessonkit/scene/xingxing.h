#pragma once
// A star dragged on the UI, in its parent's rectangle: it follows the finger with the offset it
// was picked up at and goes back when let go; brought to "daidai_zou0001" it runs the two
// animations and goes away.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace pinyin::map3 {

class xingxing : public engine::Component {
 public:
  engine::Ref<engine::Animator> move;
  engine::Ref<engine::Animator> AN;
  engine::Vec3 Ps;        // local position at start
  engine::Vec3 Distance;  // local position minus the pointer, from the press

  void start() override;
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void onTriggerEnter2D(engine::Collider2D& other) override;

 private:
  // The pointer in the parent's space (where the local position lives); false off any canvas.
  bool pointer(const engine::PointerEvent& e, engine::Vec3& at) const;
};

}  // namespace pinyin::map3
