#pragma once
// Mouse hooks on 2D colliders. A component that also derives from ColliderMouseHandler gets them
// when its object carries the collider under the pointer (through the main camera). UI graphics
// under the same point take precedence: while one is there, no collider is under the pointer.
//
// Per frame, right after input is read (step 1), in this order:
//   onMouseDown        the pointer went down over the collider
//   onMouseDrag        every frame the pointer stays held after going down on it (from the next frame)
//   onMouseUp          the pointer came up after going down on it, wherever it is
//   onMouseUpAsButton  ...and it is still over the same collider
//   onMouseExit        the pointer left the collider (or it went away)
//   onMouseEnter       the pointer came over the collider
//   onMouseOver        every frame the pointer is over it, the frame of entering included
// Position: world.input().pointerPosition(), Camera::screenToWorldPoint for world units.
namespace engine {

class ColliderMouseHandler {
 public:
  virtual ~ColliderMouseHandler() = default;
  virtual void onMouseDown() {}
  virtual void onMouseDrag() {}
  virtual void onMouseUp() {}
  virtual void onMouseUpAsButton() {}
  virtual void onMouseEnter() {}
  virtual void onMouseExit() {}
  virtual void onMouseOver() {}
};

}  // namespace engine
