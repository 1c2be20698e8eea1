#pragma once
// Components: behaviour attached to a scene object, with the engine's lifecycle hooks.
//
// Lifecycle, in order, each hook run under a guard (an exception is logged and ends that call):
//   awake       once, when the component is created or first becomes active in the hierarchy,
//               before anything reads it; also for a component added to a hidden object when
//               that object is first shown
//   onEnable    each time it becomes enabled and active in the hierarchy
//   start       once, before its first frame, only while live; every awake/onEnable of a batch
//               (a scene, a template instance) runs before the batch's starts
//   fixedUpdate each fixed step (default 0.02 s of game time), started components only
//   update      once a frame, started components only; there is no late update: work that must
//               follow every update waits for the next frame in a routine
//   onDisable   each time it stops being enabled and active in the hierarchy
//   onDestroy   once, at the end of the frame its object or the component was destroyed, after
//               onDisable, only for a component that had awoken
// Hiding an object (its own flag or an ancestor's): its components' routines are dropped, then
// onDisable runs; showing it again runs onEnable (and start if it never ran) and starts nothing
// that was dropped. Destroying: routines dropped, onDisable, onDestroy, for the whole subtree.
// Timed calls (invokeLater) survive hiding and are skipped once the component is destroyed.
// See Routine.h for what a dropped routine does.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class TypeInfo;
class Collider2D;
struct PointerEvent;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  World& world() const;
  Transform& transform() const;
  const TypeInfo* type() const { return type_; }
  // Registered type name, or "" for unregistered components.
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Pointer hooks (UI elements and 2D colliders under the pointer).
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}
  virtual void onPointerOver(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
  // True when the component handles pointer events (so events stop at its object).
  virtual bool handlesPointer() const { return false; }

  // Trigger and collision hooks.
  virtual void onTriggerEnter2D(Collider2D&) {}
  virtual void onTriggerExit2D(Collider2D&) {}
  virtual void onCollisionEnter2D(Collider2D&) {}

  // Starts a routine owned by this component; it runs at once until its first suspension.
  RoutineHandle startRoutine(Routine routine);
  void stopAllRoutines();
  // Calls fn after the given game seconds, unless this component is destroyed first.
  void invokeLater(double seconds, std::function<void()> fn);

 private:
  friend class World;
  friend class SceneObject;
  friend class SceneBuilder;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // enabled and active in hierarchy, onEnable delivered
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  size_t slot_ = 0;  // index in the world's component list while registered
};

}  // namespace engine
