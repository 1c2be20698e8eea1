#pragma once
// The read page's letter strip: a drag slides it sideways (also one that starts on a letter, see
// saveSound); half a second after the drag it slides onto the nearest cell. The view is a whole
// number of cells wide, so a strip at rest shows only whole cards.
#include "engine/core/SceneObject.h"

namespace pinyin::readWrite {

// One snapping step: x moved toward the nearest multiple of cell by at most maxStep, landing on it
// exactly.
float snapStep(float x, float cell, float maxStep);

class main : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> scrollContentObj, centerBoxObj;
  float zmSizeW = 400;
  float adsoDelayTime = 0.5f;
  float addApeed = 0.5f;
  float speed = 20;
  float posX = 0, posY = 0;
  float waitTime = 0;
  bool isMouseEnter = false;

  void start() override;
  void update() override;
  bool handlesPointer() const override { return true; }
  void onBeginDrag(const engine::PointerEvent&) override { isMouseEnter = true; }
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent&) override;
  void snap();
  // The content's x with its last cells at the view's end (0 is the first cell at its start).
  float leftmost() const;
  // The strip an object of it belongs to, or null.
  static main* of(engine::SceneObject& o);
};

}  // namespace pinyin::readWrite
