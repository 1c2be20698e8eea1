/*
 * Forwards a component's requests to the world of its object, and turns changes of the enabled
 * flag into activation or deactivation there. Calls that go through object_ need the component to
 * be attached first; only setEnabled checks for that.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() { markDead(); }

World& Component::world() const { return object_->world(); }
Transform& Component::transform() const { return object_->transform(); }

std::string Component::typeName() const { return type_ ? type_->name : std::string(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored by now, so a component not yet attached keeps it without the world being
  // called.
  if (!object_ || destroyed_) return;
  if (enabled && object_->activeInHierarchy())
    world().activateComponent(this);
  else if (!enabled)
    world().deactivateComponent(this);
}

bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Component::stopAllRoutines() { world().stopRoutines(*this); }
void Component::invokeLater(double seconds, std::function<void()> fn) {
  world().invokeLater(*this, seconds, std::move(fn));
}

}  // namespace engine
