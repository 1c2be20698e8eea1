#pragma once
// Routes pointer presses, releases, clicks, drags, enters, exits and per-frame "over" to the
// objects under the pointer, and keeps the currently selected control.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class SceneObject;

struct PointerEvent {
  Vec2 position;  // screen pixels, origin lower-left
  Vec2 delta;     // movement since the previous frame
  int pointerId = 0;
  SceneObject* pressTarget = nullptr;
};

class EventSystem {
 public:
  // Finds the topmost object under a screen point (UI first, then 2D colliders).
  using Raycaster = std::function<SceneObject*(World&, Vec2)>;
  void setRaycaster(Raycaster r) { raycaster_ = std::move(r); }

  SceneObject* selected() const { return selected_.get(); }
  // Selects o (or nothing); the control selected before is told it lost the selection, so a
  // field being edited ends its edit. A press selects the control it lands on.
  void setSelected(World& world, SceneObject* o);
  SceneObject* hovered() const { return hover_.get(); }
  SceneObject* pressed() const { return press_.get(); }

  // Direct delivery to an object (scripts), bypassing the raycast.
  void pressObject(World& world, SceneObject& target, Vec2 position);
  void releaseObject(World& world, SceneObject* over, Vec2 position);
  void dragTo(World& world, SceneObject* over, Vec2 position);

  // Step 4 of the frame: pointer state from Input against the raycaster.
  void process(World& world);

  // The object that handles events for target: itself or its nearest ancestor with a handler.
  static SceneObject* handlerFor(SceneObject* target);

 private:
  void setHover(World& world, SceneObject* over, const PointerEvent& e);
  Raycaster raycaster_;
  Ref<SceneObject> selected_, hover_, press_, pressHandler_;
  bool dragging_ = false;
  bool scripted_ = false;  // a scripted press owns the pointer until released
  Vec2 last_;
};

}  // namespace engine
