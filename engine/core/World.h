#pragma once
// The world: every loaded scene and object, the frame loop and the engine's services.
//
// One frame, in order (step):
//  1. Poll the backend, the host bridge and HTTP (frame systems' poll).
//  2. Run pending creation and start callbacks (all creations of a batch before its starts).
//  3. Fixed steps for the elapsed time: fixed-step callbacks, then frame systems' fixed step
//     (physics), then routines waiting for a fixed step.
//  4. Deliver pointer and UI events.
//  5. Frame callbacks (update).
//  6. Resume routines whose waits are over; fire timed calls.
//  7. Advance frame systems (animators, timelines, audio and video clocks).
//  8. Render (frame systems' render; window or screenshot only).
//  9. End of frame: destroy what was marked, then switch scene if one is pending.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Resources;
class Packages;
class Template;
class Input;
class EventSystem;
class HostBridge;
class KeyValueStore;
class App;
class SceneSources;

// Engine subsystems that take part in the frame (physics, animation, audio, rendering, HTTP).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void poll(World&) {}
  virtual void fixedStep(World&) {}
  virtual void advance(World&) {}
  virtual void render(World&) {}
  virtual void endOfFrame(World&) {}
  // True while the system waits on the world outside the game's clock (a network transfer in
  // flight, its reply not yet handed over): a script then paces its frames to real time.
  virtual bool awaitsRealWorld() const { return false; }
};

class SceneLoadOperation : public AsyncOperation {
 public:
  std::string sceneName;
  bool allowSceneActivation = true;
  int framesLoading = 0;
};

class World {
 public:
  struct Options {
    std::filesystem::path assetsDir;  // holds builtin/ and scenes/
    std::filesystem::path dataDir;    // persistent data folder
  };
  explicit World(Options options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being run (one at a time).
  static World* current();

  TypeRegistry& registry() { return registry_; }
  Time& time() { return time_; }
  Resources& resources() { return *resources_; }
  Packages& packages() { return *packages_; }
  SceneSources& sceneSources() { return *sceneSources_; }
  Input& input() { return *input_; }
  EventSystem& events() { return *events_; }
  App& app() { return *app_; }
  KeyValueStore& store();
  HostBridge& host() { return *host_; }
  void setHost(std::unique_ptr<HostBridge> host);
  const Options& options() const { return options_; }
  template <typename S>
  S* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }
  FrameSystem* addSystem(std::unique_ptr<FrameSystem> system);
  // Some system waits on the world outside the game's clock (FrameSystem::awaitsRealWorld).
  bool awaitsRealWorld() const {
    for (auto& s : systems_)
      if (s->awaitsRealWorld()) return true;
    return false;
  }

  // Objects.
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // Copies a template or a live object under parent (nullptr: a root of the active scene);
  // appends "(Clone)" to the name. Creation callbacks run at once, starts later.
  SceneObject* instantiate(const Template& original, SceneObject* parent = nullptr);
  SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Deferred to the end of the frame; takes the subtree.
  void destroy(SceneObject* object);
  void destroy(Component* component);
  void dontDestroyOnLoad(SceneObject* object);
  // A root of any loaded scene with that name, else the first object of that name depth-first.
  SceneObject* findObject(std::string_view name) const;
  // Slash path whose first name is found as by findObject.
  SceneObject* findPath(std::string_view path) const;
  Component* findComponent(const TypeInfo* type) const;
  template <typename T>
  T* findComponent() const {
    for (Component* c : components_)
      if (c && !c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;
  // True when fn is true for some object active in the hierarchy; inactive subtrees are skipped.
  template <typename Fn>
  bool anyActiveObject(Fn&& fn) const {
    for (Scene* s : sceneList_)
      for (auto& r : s->roots())
        if (anyActiveIn(*r, fn)) return true;
    return false;
  }

  // Calls method on every component of the object that has it. An argument also reaches a
  // method without parameters. Returns false (and logs) when nothing received it.
  bool sendMessage(SceneObject& object, std::string_view method, std::optional<std::string> arg = std::nullopt);
  // Calls a bound method under the guard.
  void invoke(Component& target, const MethodInfo& method, const Value& arg);
  // Runs fn; an exception is caught and logged with what. Returns false when one was thrown.
  bool guard(std::string_view what, const std::function<void()>& fn);

  // Scenes.
  Scene* activeScene() const { return active_; }
  Scene& persistentScene() { return *persistent_; }
  // The persistent scene first; changes only when a scene switch happens at the end of a frame.
  const std::vector<Scene*>& loadedScenes() const;
  bool sceneExists(std::string_view name) const;
  // Switches at the end of the frame.
  void loadScene(std::string name);
  // Progress reaches and holds 0.9 until allowSceneActivation; done only after activation.
  std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string name);

  // Routines and timed calls.
  RoutineHandle startRoutine(Component& owner, Routine routine);
  void stopRoutines(Component& owner);
  void invokeLater(Component& owner, double seconds, std::function<void()> fn);

  // One frame of dt seconds (the order is documented above).
  void step(float dt);
  // Steps frames of 1/64 s until seconds have passed.
  void advance(double seconds, float dt = 1.0f / 64.0f);

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneBuilder;
  friend struct RoutineState;
  friend class RoutineHandle;
  friend class Routine;

  void registerComponent(Component* c);
  void activateComponent(Component* c);
  void deactivateComponent(Component* c);
  void onHierarchyActiveChanged(SceneObject& o, bool nowActive);
  void runPendingStarts();
  // Calls hook on every live, started component (the frame and fixed-step callbacks).
  void callStarted(void (Component::*hook)(), const char* what);
  void resumeRoutines(bool fixedPhase);
  void resume(const std::shared_ptr<RoutineState>& r);
  void destroyMarked();
  void destroyNow(SceneObject* o);
  void destroyComponentNow(Component* c);
  void switchScene(const std::string& name);
  void advanceSceneLoads();
  // False with the reason in *error (logged when error is null).
  bool buildScene(const std::string& name, std::string* error = nullptr);
  void adoptRoot(Scene& scene, std::unique_ptr<SceneObject> obj);
  // Under parent, or a root of the active scene; its active state follows at once.
  SceneObject* place(std::unique_ptr<SceneObject> obj, SceneObject* parent);
  std::unique_ptr<SceneObject> detach(SceneObject* o);
  static std::unique_ptr<SceneObject> cloneTree(World& world, const SceneObject& src, CloneContext& ctx,
                                                std::vector<std::pair<Component*, const Component*>>& pairs);

  Options options_;
  TypeRegistry registry_;
  Time time_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Packages> packages_;
  std::unique_ptr<SceneSources> sceneSources_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<App> app_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<HostBridge> host_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;

  template <typename Fn>
  static bool anyActiveIn(SceneObject& o, Fn& fn) {
    if (!o.activeInHierarchy()) return false;
    if (fn(o)) return true;
    for (auto& c : o.children())
      if (anyActiveIn(*c, fn)) return true;
    return false;
  }
  std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
  std::vector<Scene*> sceneList_;               // scenes_ as plain pointers
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;

  std::vector<Component*> components_;  // every live component, creation order; null = removed
  bool componentsDirty_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  struct Timer {
    double due;
    Ref<Component> owner;
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::optional<std::string> pendingScene_;
  std::vector<std::shared_ptr<SceneLoadOperation>> sceneLoads_;
  std::shared_ptr<SceneLoadOperation> activating_;
  bool inStep_ = false;
};

}  // namespace engine
