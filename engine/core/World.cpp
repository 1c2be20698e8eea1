/*
 * Builds, runs and tears down a scene world: it owns scenes, routines, timers and services, and
 * drives them from one frame function. New objects are assembled detached, then placed into a
 * hierarchy, and that is the point where their components wake and enable; their start callbacks
 * queue for the next pass over pending starts. Destruction requests and scene switches made during
 * a frame are queued and carried out at its end, so callbacks can keep using the objects around
 * them. Component slots are nulled rather than erased while a frame runs, which keeps index loops
 * valid until the list is compacted. Calls into component and routine-owner code are mostly
 * wrapped so that one exception is logged and the frame goes on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/SceneBuilder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/resources/Packages.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneSources.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// Set by the constructor and again by each step, so with several worlds it names the one created
// or stepped last.
World* g_current = nullptr;
}

World* World::current() { return g_current; }

World::World(Options options)
    : options_(std::move(options)),
      resources_(std::make_unique<Resources>(options_.assetsDir / "builtin")),
      sceneSources_(std::make_unique<SceneSources>(options_.assetsDir / "scenes")),
      input_(std::make_unique<Input>()),
      events_(std::make_unique<EventSystem>()),
      app_(std::make_unique<App>(options_.dataDir)),
      host_(std::make_unique<NoHostBridge>()) {
  // Built in the body because packages_ is declared before sceneSources_: members initialise in
  // declaration order, so in the initialiser list the scene sources would not exist yet.
  packages_ = std::make_unique<Packages>(*sceneSources_, *resources_);
  // The persistent scene must stay at index 0: buildScene unloads from index 1 and shrinks the
  // list to one entry.
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  persistent_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  active_ = scenes_.back().get();
  sceneList_ = {persistent_, active_};
  g_current = this;
}

World::~World() {
  // Tear down objects while the services they may call still exist.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    // destroyNow detaches the root from this list, so back() is a new object on each pass.
    auto& roots = (*it)->roots_;
    while (!roots.empty()) destroyNow(roots.back().get());
  }
  for (auto& r : routines_) {
    r->stopped = true;
    r->release();
  }
  routines_.clear();
  systems_.clear();
  if (g_current == this) g_current = nullptr;
}

KeyValueStore& World::store() {
  // Opened on first use, so a world that never asks for preferences does not create the store.
  if (!store_) store_ = std::make_unique<KeyValueStore>(options_.dataDir / "prefs.sqlite");
  return *store_;
}

void World::setHost(std::unique_ptr<HostBridge> host) {
  // A null host falls back to NoHostBridge, which keeps host_ non-null for host() and for the poll
  // in step.
  host_ = host ? std::move(host) : std::make_unique<NoHostBridge>();
}

FrameSystem* World::addSystem(std::unique_ptr<FrameSystem> system) {
  // Safe to reach from a system's own hook as far as iteration goes: step walks systems_ by index,
  // so growth does not break its loops, and the new system is reached in the same pass.
  systems_.push_back(std::move(system));
  return systems_.back().get();
}

bool World::guard(std::string_view what, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::error(std::string(what) + " failed");
  }
  return false;
}

// ---- objects -------------------------------------------------------------------------------

SceneObject* World::place(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
  // Kept before the move, because obj is empty once a list has taken ownership.
  SceneObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    Transform::changed();
    parent->children_.push_back(std::move(obj));
    // Comes after linking, so callbacks triggered by the activation already see the object under
    // its parent.
    raw->refreshActive(parent->activeInHierarchy_);
  } else {
    adoptRoot(*active_, std::move(obj));
  }
  return raw;
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  return place(std::make_unique<SceneObject>(*this, std::move(name)), parent);
}

void World::adoptRoot(Scene& scene, std::unique_ptr<SceneObject> obj) {
  SceneObject* raw = obj.get();
  raw->parent_ = nullptr;
  Transform::changed();
  raw->scene_ = &scene;
  scene.roots_.push_back(std::move(obj));
  // A root has no parent that could hide it, hence true.
  raw->refreshActive(true);
}

std::unique_ptr<SceneObject> World::detach(SceneObject* o) {
  // An object with neither parent nor scene, such as a tree still being built, falls back to its
  // own child list. It cannot be found there, so the result is null and ownership stays with
  // whoever holds it.
  auto& list = o->parent_ ? o->parent_->children_ : (o->scene_ ? o->scene_->roots_ : o->children_);
  // From the back: a scene is torn down last object first, so each is found at once.
  for (auto it = list.end(); it != list.begin();) {
    --it;
    if (it->get() == o) {
      // Ownership moves out before the erase; erasing first would delete the object.
      auto self = std::move(*it);
      list.erase(it);
      o->parent_ = nullptr;
      o->scene_ = nullptr;
      Transform::changed();
      return self;
    }
  }
  return nullptr;
}

void World::registerComponent(Component* c) {
  if (!c->type_) c->type_ = registry_.find(typeid(*c));
  // The slot lets destroyComponentNow clear this entry without a search. It has to equal the index
  // in components_, so step renumbers the slots after compacting.
  c->slot_ = components_.size();
  components_.push_back(c);
  if (c->object_->activeInHierarchy()) activateComponent(c);
}

void World::activateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    // Set before the call, so an awake that leads back here does not run twice. Awake does not
    // depend on enabled_: a disabled component still wakes when its object becomes active.
    c->awoken_ = true;
    guard(c->typeName() + ".awake", [c] { c->awake(); });
  }
  // Everything is tested again because awake may have disabled the component, hidden its object or
  // destroyed it.
  if (c->enabled_ && !c->live_ && c->object_->activeInHierarchy() && !c->destroyed_) {
    c->live_ = true;
    guard(c->typeName() + ".onEnable", [c] { c->onEnable(); });
    if (!c->started_ && !c->startQueued_) {
      // Keeps a component that is switched off and on before its start from being queued twice.
      c->startQueued_ = true;
      pendingStarts_.emplace_back(c);
    }
  }
}

void World::deactivateComponent(Component* c) {
  if (!c->live_) return;
  // Cleared before the callback, so an onDisable that deactivates the component again returns at
  // once.
  c->live_ = false;
  guard(c->typeName() + ".onDisable", [c] { c->onDisable(); });
}

void World::onHierarchyActiveChanged(SceneObject& o, bool nowActive) {
  // Copy: callbacks may add components.
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  if (nowActive) {
    for (auto* c : comps) activateComponent(c);
  } else {
    for (auto* c : comps) {
      // Routines stop when the object becomes inactive, even those of a component that was already
      // disabled. They stop before onDisable runs.
      stopRoutines(*c);
      deactivateComponent(c);
    }
  }
}

void World::runPendingStarts() {
  while (!pendingStarts_.empty()) {
    // The batch is taken out because a start callback may queue more starts. Those land in the
    // emptied list, and the outer loop runs them in this same call.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared before the checks below, so a component skipped for not being live can be queued
      // again by activateComponent.
      c->startQueued_ = false;
      if (c->started_ || c->destroyed_) continue;
      if (!c->live_) continue;  // queued again when it becomes live
      c->started_ = true;
      guard(c->typeName() + ".start", [c] { c->start(); });
    }
  }
}

namespace {
// Parents come before children. With A holding a1 and a2, and its child B holding b1, the list is
// a1, a2, b1; destroyNow walks it backwards as b1, a2, a1.
void collectComponents(SceneObject& o, std::vector<Component*>& out) {
  for (auto& c : o.components()) out.push_back(c.get());
  for (auto& ch : o.children()) collectComponents(*ch, out);
}
}  // namespace

SceneObject* World::instantiate(const Template& original, SceneObject* parent) {
  SceneBuilder builder(*this, original.assets);
  auto root = builder.buildTemplate(original);
  if (!root) {
    if (!builder.error().empty()) Log::error("bad template " + builder.error());
    return nullptr;
  }
  // Resolving and renaming come before place, which activates the tree, so they are finished by
  // the time that activation runs callbacks.
  builder.resolve();
  root->setName(root->name() + "(Clone)");
  return place(std::move(root), parent);
}

// Creates the objects and components of the copy but leaves registered fields alone. It records
// each original with its copy in ctx.map and each component pair in pairs; instantiate copies the
// fields once the whole tree exists.
std::unique_ptr<SceneObject> World::cloneTree(World& world, const SceneObject& src, CloneContext& ctx,
                                              std::vector<std::pair<Component*, const Component*>>& pairs) {
  auto dst = std::make_unique<SceneObject>(world, src.name());
  ctx.map[&src] = dst.get();
  // Transform data, including rectangle data.
  Transform& t = dst->transform();
  const Transform& s = src.transform();
  if (s.isRect()) {
    t.setAnchorMin(s.anchorMin());
    t.setAnchorMax(s.anchorMax());
    t.setAnchoredPosition(s.anchoredPosition());
    t.setSizeDelta(s.sizeDelta());
    t.setPivot(s.pivot());
  }
  t.setLocalPosition(s.localPosition());
  t.setLocalRotation(s.localRotation());
  t.setLocalScale(s.localScale());
  dst->setActive(src.activeSelf());
  for (auto& c : src.components()) {
    // A component without a registered factory is left out of the copy with a warning; one already
    // destroyed is left out silently.
    if (!c->alive() || !c->type() || !c->type()->create) {
      if (c->alive()) Log::warning("instantiate: cannot copy unregistered component on " + src.name());
      continue;
    }
    auto copy = c->type()->create();
    Component* raw = copy.get();
    ctx.map[c.get()] = raw;
    // Set before the component joins the object, so a copy of a disabled component is never
    // enabled on the way in.
    raw->setEnabled(c->enabled());
    dst->addComponent(std::move(copy));
    pairs.emplace_back(raw, c.get());
  }
  for (auto& ch : src.children()) {
    if (ch->markedForDestroy()) continue;
    auto childCopy = cloneTree(world, *ch, ctx, pairs);
    // Linked by hand instead of through place, so no activation is triggered while the tree is
    // half built.
    childCopy->parent_ = dst.get();
    Transform::changed();
    dst->children_.push_back(std::move(childCopy));
  }
  return dst;
}

SceneObject* World::instantiate(const SceneObject& original, SceneObject* parent) {
  CloneContext ctx;
  std::vector<std::pair<Component*, const Component*>> pairs;
  auto root = cloneTree(*this, original, ctx, pairs);
  // A second pass is needed because a field may refer to an object or component anywhere in the
  // tree, and ctx.map is complete only now. Each field is guarded on its own, so one failed copy
  // does not stop the rest. Fields of base types are covered by following base.
  for (auto& [dst, src] : pairs)
    for (const TypeInfo* t = src->type(); t; t = t->base)
      for (auto& f : t->fields) guard("copy field " + f.name, [&] { f.copy(*dst, *src, ctx); });
  root->setName(original.name() + "(Clone)");
  return place(std::move(root), parent);
}

void World::destroy(SceneObject* object) {
  if (!object || object->markedForDestroy_) return;
  // Marking at once makes repeated calls harmless and lets cloneTree skip the object for the rest
  // of the frame.
  object->markedForDestroy_ = true;
  destroyQueue_.emplace_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // There is no mark here, so the same component may be queued twice; destroyMarked skips the
  // second entry.
  destroyComponentQueue_.emplace_back(component);
}

void World::destroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  stopRoutines(*c);
  deactivateComponent(c);
  // A component whose object was never active has not been awoken, and so gets no onDestroy
  // either.
  if (c->awoken_) guard(c->typeName() + ".onDestroy", [c] { c->onDestroy(); });
  c->destroyed_ = true;
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    // Nulled, not erased: callStarted may be walking this vector by index, and other components'
    // slots must stay right. The dirty flag asks step to compact it at the end of the frame.
    components_[c->slot_] = nullptr;
    componentsDirty_ = true;
  }
}

void World::destroyNow(SceneObject* o) {
  if (!o || !o->alive()) return;
  // Hide first, so disables run before destroys, then destroy components deepest first.
  o->markedForDestroy_ = true;
  o->refreshActive(false);
  std::vector<Component*> comps;
  collectComponents(*o, comps);
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) destroyComponentNow(*it);
  auto owned = detach(o);
  owned.reset();
}

void World::destroyMarked() {
  // Repeats because onDisable and onDestroy callbacks may queue further destruction; the queues
  // are moved out first so that additions go into fresh ones.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      destroyComponentNow(c);
      auto& list = c->object_->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          // Erasing the owning pointer frees the component, so this must follow the callbacks in
          // destroyComponentNow.
          list.erase(it);
          break;
        }
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs) destroyNow(r.get());
  }
}

void World::dontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The whole tree moves, not just the object given, since a scene owns its objects through their
  // roots.
  SceneObject& root = object->root();
  if (root.scene_ == persistent_) return;
  auto self = detach(&root);
  if (!self) return;
  SceneObject* raw = self.get();
  // Done by hand rather than through adoptRoot, so changing scene does not refresh the active
  // state.
  raw->scene_ = persistent_;
  persistent_->roots_.push_back(std::move(self));
  (void)raw;
}

SceneObject* World::findObject(std::string_view name) const {
  // Roots of all scenes are tried before any deeper object, and scenes_ starts with the persistent
  // scene, so its roots win over equal names elsewhere.
  for (auto& s : scenes_)
    if (auto* r = s->findRoot(name)) return r;
  for (auto& s : scenes_)
    for (auto& r : s->roots_)
      if (auto* f = r->findDeep(name, true)) return f;
  return nullptr;
}

SceneObject* World::findPath(std::string_view path) const {
  size_t slash = path.find('/');
  // For "UI/Menu/Play" this looks up "UI" and leaves "Menu/Play" for find. Without a slash, substr
  // up to npos gives the whole path.
  SceneObject* first = findObject(path.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  return first->find(path.substr(slash + 1));
}

Component* World::findComponent(const TypeInfo* type) const {
  if (!type) return nullptr;
  for (Component* c : components_)
    if (c && !c->destroyed_ && c->type_ && c->type_->isA(type)) return c;
  return nullptr;
}

// Visits a parent before its children. The walk iterates the live lists, so fn must not add or
// remove roots or children.
void World::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  struct Walk {
    const std::function<void(SceneObject&)>& fn;
    void operator()(SceneObject& o) const {
      fn(o);
      for (auto& c : o.children_) (*this)(*c);
    }
  } walk{fn};
  for (auto& s : scenes_)
    for (auto& r : s->roots_) walk(*r);
}

const std::vector<Scene*>& World::loadedScenes() const { return sceneList_; }

// ---- messages ------------------------------------------------------------------------------

void World::invoke(Component& target, const MethodInfo& method, const Value& arg) {
  Ref<Component> keep(&target);
  guard(target.typeName() + "." + method.name, [&] {
    if (keep) method.invoke(target, arg);
  });
}

bool World::sendMessage(SceneObject& object, std::string_view method, std::optional<std::string> arg) {
  // References are collected first because a receiver may add or destroy components while the loop
  // runs; each one is checked again before its call.
  std::vector<Ref<Component>> comps;
  for (auto& c : object.components_) comps.emplace_back(c.get());
  int received = 0;
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || c->destroyed_ || !c->type_) continue;
    const MethodInfo* m = c->type_->findMethod(method);
    if (!m) continue;
    Value v;
    if (arg) {
      switch (m->arg) {
        case ArgKind::String:
          v = *arg;
          break;
        case ArgKind::None:
          break;
        default:
          Log::warning("SendMessage " + std::string(method) + ": argument type " + argKindName(m->arg) +
                       " not supported");
          // Leaves this component out of the count, so text sent to an object whose sole match
          // takes an int logs both warnings and returns false.
          continue;
      }
    } else if (m->arg == ArgKind::String) {
      v = std::string();
    }
    // Counted before the call: a method that throws still counts as a receiver.
    ++received;
    invoke(*c, *m, v);
  }
  if (received == 0) Log::warning("SendMessage " + std::string(method) + " has no receiver! (" + object.name() + ")");
  return received > 0;
}

// ---- routines ------------------------------------------------------------------------------

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
  auto state = routine.release();
  if (!state) return {};
  // The caller still gets a handle, but to a routine already stopped, so its body does not run.
  if (owner.destroyed_ || !owner.object().activeInHierarchy()) {
    Log::warning("routine not started: " + owner.object().name() + " is inactive");
    state->stopped = true;
    state->release();
    return RoutineHandle(state);
  }
  state->world = this;
  state->owner.reset(&owner);
  state->started = true;
  // Listed before the first resume, so a body that stops its owner's routines also finds itself.
  // That resume runs the body up to its first wait before startRoutine returns.
  routines_.push_back(state);
  resume(state);
  return RoutineHandle(state);
}

void World::resume(const std::shared_ptr<RoutineState>& r) {
  if (r->done() || r->running || !r->handle) return;
  // The old wait is cleared before resuming, because the body sets its next one while it runs;
  // clearing afterwards would wipe it.
  r->wait = WaitKind::None;
  r->condition = nullptr;
  r->operation.reset();
  r->child.reset();
  r->running = true;
  // Shares ownership during the call, so the state outlives whatever the body does to routines_.
  auto keep = r;
  keep->handle.resume();
  keep->running = false;
  if (keep->done()) keep->release();
}

void World::stopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (!r->done() && r->owner.ptrUnchecked() == &owner) RoutineHandle(r).stop();
}

void World::resumeRoutines(bool fixedPhase) {
  // The count is fixed up front: routines started during this pass have already run to their first
  // wait and are not looked at again until a later pass.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, not a reference, since resuming may start routines and reallocate the vector.
    auto r = routines_[i];
    if (r->done()) continue;
    if (!r->owner) {
      RoutineHandle(r).stop();
      continue;
    }
    // Each pass takes its own kind: FixedStep waits in the fixed phase, all others in the frame
    // phase. A routine that waits for a fixed step each time can thus resume several times in a
    // frame with several fixed steps.
    if (fixedPhase != (r->wait == WaitKind::FixedStep)) continue;
    if (r->running || !r->ready()) continue;
    resume(r);
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) {
    if (!r->done()) return false;
    r->release();
    return !r->handle;
  });
}

void World::invokeLater(Component& owner, double seconds, std::function<void()> fn) {
  // Due in scaled game time, so a time scale of 0 holds the call back. With 0 seconds, a call made
  // from update fires in the same frame, and one made from another timed call fires in the next.
  timers_.push_back({time_.time() + seconds, Ref<Component>(&owner), std::move(fn)});
}

// ---- scenes --------------------------------------------------------------------------------

bool World::sceneExists(std::string_view name) const { return sceneSources_->exists(std::string(name)); }

// The last request in a frame wins. The name is not checked here; if it is unknown, buildScene
// logs that at the end of the frame and the current scene stays.
void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

std::shared_ptr<SceneLoadOperation> World::loadSceneAsync(std::string name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  if (!sceneSources_->exists(name)) {
    Log::error("scene not found: " + name);
    op->fail("scene not found: " + name);
    return op;
  }
  sceneLoads_.push_back(op);
  return op;
}

void World::advanceSceneLoads() {
  for (auto& op : sceneLoads_) {
    if (op->isDone() || op == activating_) continue;
    // Progress counts frames, not work: 0.3, 0.6, then 0.9 from the third frame on. The scene
    // itself is built in one go at the end of the frame in which the operation is chosen.
    op->framesLoading++;
    float p = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading));
    if (op->framesLoading >= 3) p = 0.9f;
    op->setProgress(p);
    // One operation activates at a time; others that are ready hold at 0.9 until a later frame.
    if (p >= 0.9f && op->allowSceneActivation && !activating_) activating_ = op;
  }
}

bool World::buildScene(const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error)
      *error = why;
    else
      Log::error(why);
    return false;
  };
  auto source = sceneSources_->find(name);
  if (!source) return fail("scene not found: " + name);
  SceneBuilder builder(*this, source->assets, source->file);
  auto roots = builder.buildScene(source->scene);
  // Failures return before anything is unloaded, so a missing or bad scene leaves the current one
  // running.
  if (!builder.error().empty()) return fail("bad scene " + builder.error());
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  builder.resolve();
  // Unload the previous scenes first (single mode).
  for (size_t i = 1; i < scenes_.size(); ++i) {
    // Emptied with a loop on the list itself, because a destroy callback may create new roots in
    // the scene being unloaded, which is still the active one.
    auto& roots0 = scenes_[i]->roots_;
    while (!roots0.empty()) destroyNow(roots0.back().get());
  }
  scenes_.resize(1);
  scenes_.push_back(std::move(scene));
  sceneList_.assign({persistent_, raw});
  active_ = raw;
  // Adopted last, so callbacks that run on activation see the new scene as active and the old one
  // gone.
  for (auto& r : roots) adoptRoot(*raw, std::move(r));
  return true;
}

void World::switchScene(const std::string& name) {
  if (!buildScene(name)) return;
  Log::info("scene loaded: " + name);
}

// ---- frame ---------------------------------------------------------------------------------

void World::callStarted(void (Component::*hook)(), const char* what) {
  // Components added meanwhile wait for the next frame; the guard builds no text unless it fires.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Checked at each turn, since an earlier hook in the same pass may have disabled or destroyed
    // this component, or left its slot null.
    if (!c || !c->live_ || !c->started_ || c->destroyed_) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      Log::error(c->typeName() + what + " failed: " + e.what());
    } catch (...) {
      Log::error(c->typeName() + what + " failed");
    }
  }
}

void World::step(float dt) {
  g_current = this;
  inStep_ = true;
  time_.unscaledDelta_ = dt;
  // With a time scale of 0, time_ stands still, so no new fixed steps or timed calls come due,
  // while update still runs with a delta of 0.
  time_.delta_ = dt * time_.timeScale_;
  time_.time_ += time_.delta_;
  time_.realtime_ += dt;
  time_.frames_++;

  // 1. Poll.
  input_->beginFrame();
  host_->poll(*this);
  packages_->poll();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->poll(*this);

  // 2. Starts.
  runPendingStarts();

  // 3. Fixed steps.
  const float fd = time_.fixedDelta_;
  // The tolerance absorbs float deltas that sit just above their decimal value (0.05f, 0.1f).
  while (fd > 0 && time_.fixedTime_ + fd <= time_.time_ + 1e-6) {
    // Runs as often as needed to catch up. With a fixed delta of 0.02 and frames of 1/64 s, the
    // first frame ends at 0.015625 and takes no step, the second at 0.03125 takes one; a single
    // 0.1 s frame would take five.
    time_.fixedTime_ += fd;
    time_.fixedSteps_++;
    callStarted(&Component::fixedUpdate, ".fixedUpdate");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this);
    resumeRoutines(true);
  }

  // 4. Pointer and UI events.
  events_->process(*this);

  // 5. Frame callbacks.
  callStarted(&Component::update, ".update");

  // 6. Routines and timed calls.
  resumeRoutines(false);
  if (!timers_.empty()) {
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->due <= time_.time_ + 1e-9) {
        // Due calls are moved out before any runs, because a call may add timers and invalidate
        // the iterators. Those due in the same frame fire in the order they were registered, not
        // by due time.
        due.push_back(std::move(*it));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& t : due)
      if (t.owner) guard("timed call", t.fn);
  }

  // 7. Animation, audio and video clocks; scene loads.
  advanceSceneLoads();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->advance(*this);

  // 8. Render.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);

  // 9. End of frame.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endOfFrame(*this);
  destroyMarked();
  if (activating_) {
    auto op = activating_;
    // Cleared before building, so advanceSceneLoads can choose another operation next frame
    // whether this one succeeds or fails.
    activating_.reset();
    std::erase(sceneLoads_, op);
    std::string why;
    if (buildScene(op->sceneName, &why)) {
      Log::info("scene loaded: " + op->sceneName);
      op->finish();
    } else {
      op->fail(why);
    }
  }
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    // Reset before switching, so a loadScene call made by the new scene's callbacks is kept for
    // the next frame instead of being wiped.
    pendingScene_.reset();
    switchScene(name);
  }
  if (componentsDirty_) {
    std::erase(components_, nullptr);
    // Closes the gaps left by destroyed components: after [A, null, C] becomes [A, C], C's slot
    // goes from 2 to 1.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    componentsDirty_ = false;
  }
  inStep_ = false;
}

void World::advance(double seconds, float dt) {
  // Rounds to the nearest whole number of frames: 0.1 s at 1/64 s is 6.4, so 6 frames run. A quit
  // request is noticed between frames.
  int frames = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < frames && !app_->quitRequested(); ++i) step(dt);
}

}  // namespace engine
