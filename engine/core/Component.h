#pragma once
// Components: behaviour attached to a scene object, with the engine's lifecycle hooks.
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
};

}  // namespace engine
