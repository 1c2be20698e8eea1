/*
 * Turns pointer state into enter, exit, down, drag, up, click and over calls on scene objects.
 * Each frame process asks the raycaster for the object under the pointer, handles a press, a drag
 * or a plain hover change, and then a release. The hover, press, drag and last position members
 * carry the gesture between frames. Scripts can drive the same press, drag and release methods;
 * from a scripted press to its release, process leaves the real pointer unread.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
// Delivers to every enabled component of o; a handler may add or destroy components meanwhile.
// Builds no text unless a handler throws (this runs every frame for "over").
template <typename Fn>
void each(World&, SceneObject* o, Fn fn) {
  if (!o) return;
  thread_local std::vector<Ref<Component>> comps;
  // A handler may start another delivery that grows the shared list, so entries are reached by
  // index. With 3 outer components, an inner delivery begins at 3 and shrinks the list back to 3.
  size_t base = comps.size();  // nested deliveries stack their own range
  for (auto& c : o->components()) comps.emplace_back(c.get());
  size_t end = comps.size();
  for (size_t i = base; i < end; ++i) {
    Component* c = comps[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      fn(*c);
    } catch (const std::exception& e) {
      Log::error(c->typeName() + " pointer failed: " + e.what());
    } catch (...) {
      Log::error(c->typeName() + " pointer failed");
    }
  }
  comps.resize(base);
}
}  // namespace

// Climbs from the hit object to the nearest one with a component that takes pointer events, so a
// press on a button's label reaches the button.
SceneObject* EventSystem::handlerFor(SceneObject* target) {
  for (SceneObject* o = target; o; o = o->parent())
    for (auto& c : o->components())
      if (c->alive() && c->handlesPointer()) return o;
  return nullptr;
}

void EventSystem::setSelected(World& world, SceneObject* o) {
  SceneObject* old = selected_.get();
  if (old == o) return;
  // Stored before onDeselect runs, so a handler that changes the selection starts from the new
  // one.
  selected_.reset(o);
  if (old)
    each(world, old, [](Component& c) {
      if (auto* s = dynamic_cast<Selectable*>(&c)) s->onDeselect();
    });
}

void EventSystem::setHover(World& world, SceneObject* over, const PointerEvent& e) {
  SceneObject* old = hover_.get();
  if (old == over) return;
  // Exit the old chain up to the common ancestor, enter the new one.
  std::vector<SceneObject*> oldChain, newChain;
  for (SceneObject* o = old; o; o = o->parent()) oldChain.push_back(o);
  for (SceneObject* o = over; o; o = o->parent()) newChain.push_back(o);
  auto inChain = [](const std::vector<SceneObject*>& v, SceneObject* o) {
    for (auto* x : v)
      if (x == o) return true;
    return false;
  };
  // Exits run child first, enters parent first. Moving from a button's label to its icon sends the
  // button neither, as it is in both chains.
  for (auto* o : oldChain)
    if (!inChain(newChain, o)) each(world, o, [&](Component& c) { c.onPointerExit(e); });
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!inChain(oldChain, *it)) each(world, *it, [&](Component& c) { c.onPointerEnter(e); });
  hover_.reset(over);
}

void EventSystem::pressObject(World& world, SceneObject& target, Vec2 position) {
  scripted_ = true;
  PointerEvent e{position, {}, 0, &target};
  setHover(world, &target, e);
  press_.reset(&target);
  SceneObject* h = handlerFor(&target);
  pressHandler_.reset(h);
  dragging_ = false;
  // The first drag measures its delta from here.
  last_ = position;
  setSelected(world, h);
  each(world, h ? h : &target, [&](Component& c) { c.onPointerDown(e); });
}

void EventSystem::dragTo(World& world, SceneObject* over, Vec2 position) {
  // Drag events stay with the pressed object, wherever the pointer goes.
  SceneObject* h = pressHandler_.get() ? pressHandler_.get() : press_.get();
  if (!h) return;
  PointerEvent e{position, position - last_, 0, press_.get()};
  last_ = position;
  if (!dragging_) {
    dragging_ = true;
    each(world, h, [&](Component& c) { c.onBeginDrag(e); });
  }
  setHover(world, over, e);
  each(world, h, [&](Component& c) { c.onDrag(e); });
}

void EventSystem::releaseObject(World& world, SceneObject* over, Vec2 position) {
  scripted_ = false;
  SceneObject* pressed = press_.get();
  SceneObject* h = pressHandler_.get();
  PointerEvent e{position, position - last_, 0, pressed};
  if (pressed) each(world, h ? h : pressed, [&](Component& c) { c.onPointerUp(e); });
  SceneObject* overHandler = handlerFor(over);
  // A click needs press and release to share a handler with no drag between them. dragTo has no
  // distance threshold, so any movement while held rules the click out. The test must run before
  // dragging_ is cleared below.
  if (pressed && h && h == overHandler && !dragging_) each(world, h, [&](Component& c) { c.onPointerClick(e); });
  if (dragging_ && h) each(world, h, [&](Component& c) { c.onEndDrag(e); });
  dragging_ = false;
  press_.reset();
  pressHandler_.reset();
}

void EventSystem::process(World& world) {
  if (scripted_) {
    // Scripts deliver their own presses; keep sending "over" to the hovered object.
    if (SceneObject* h = hover_.get()) {
      PointerEvent e{last_, {}, 0, press_.get()};
      each(world, h, [&](Component& c) { c.onPointerOver(e); });
    }
    return;
  }
  Input& in = world.input();
  Vec2 pos = in.pointerPosition();
  SceneObject* over = raycaster_ ? raycaster_(world, pos) : nullptr;
  PointerEvent e{pos, pos - last_, 0, press_.get()};
  if (in.pointerPressedThisFrame() && over) {
    pressObject(world, *over, pos);
    // pressObject marks the press as scripted; a real one must clear that, or the next process
    // would return early and miss the release.
    scripted_ = false;
  } else if (in.pointerPressedThisFrame()) {
    setSelected(world, nullptr);  // a press on nothing selects nothing
  } else if (in.pointerHeld() && press_.get() && !(pos == last_)) {
    dragTo(world, over, pos);
  } else {
    // Also runs while a held pointer stands still, so hover follows objects that move beneath it.
    setHover(world, over, e);
  }
  // Tested apart from the chain above, so a press and release within one frame are both delivered.
  if (in.pointerReleasedThisFrame() && press_.get()) releaseObject(world, over, pos);
  if (SceneObject* h = hover_.get()) each(world, h, [&](Component& c) { c.onPointerOver(e); });
  last_ = pos;
}

}  // namespace engine
