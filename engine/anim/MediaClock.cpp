/*
 * Keeps the list of live clocked components and steps them by the frame's game delta. Components
 * enter through joinClock; advance passes on a change of hold, steps the members, then drops those
 * destroyed or disabled, so leaving needs no call.
 */
#include "engine/anim/MediaClock.h"

#include <exception>
#include <memory>

#include "engine/platform/Log.h"

namespace engine {

void ClockedComponent::joinClock() {
  if (inClock_) return;
  MediaClock::of(world()).add(*this);
}

MediaClock& MediaClock::of(World& world) {
  if (auto* c = world.system<MediaClock>()) return *c;
  return *static_cast<MediaClock*>(world.addSystem(std::make_unique<MediaClock>()));
}

void MediaClock::add(ClockedComponent& c) {
  c.inClock_ = true;
  members_.emplace_back(&c);
}

void MediaClock::advance(World& world) {
  const double dt = world.time().deltaTime();
  // The members sounding when the time stood still are held; the same members are let go.
  if (const bool hold = world.time().timeScale() <= 0; hold != held_) {
    held_ = hold;
    // A copy, because a member disabled during the hold drops out of members_ yet still needs its
    // holdOutput(false).
    if (hold) heldMembers_ = members_;
    for (auto& r : heldMembers_) {
      ClockedComponent* c = r.get();
      if (!c || (hold && !c->isActiveAndEnabled())) continue;
      try {
        c->holdOutput(hold);
      } catch (const std::exception& e) {
        Log::error(c->typeName() + ".holdOutput failed: " + e.what());
      }
    }
    if (!hold) heldMembers_.clear();
  }
  // Members joining during this pass start next frame.
  const size_t n = members_.size();
  // Indexed, since advanceClock may enable another component, whose add() can reallocate members_.
  for (size_t i = 0; i < n; ++i) {
    ClockedComponent* c = members_[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      c->advanceClock(dt);
    } catch (const std::exception& e) {
      Log::error(c->typeName() + ".advance failed: " + e.what());
    } catch (...) {
      Log::error(c->typeName() + ".advance failed");
    }
  }
  std::erase_if(members_, [](const Ref<ClockedComponent>& r) {
    ClockedComponent* c = r.get();
    if (c && c->isActiveAndEnabled()) return false;
    // Lets a later joinClock add it again; one disabled and re-enabled between passes keeps the
    // flag and its single entry.
    if (c) c->inClock_ = false;
    return true;
  });
}

}  // namespace engine
