#pragma once
// Persistent calls authored in scene files (target, method, fixed argument or the control's
// value) plus listeners added in code; buttons, toggles, sliders and fields hold them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Value.h"

namespace engine {

class World;

struct PersistentCall {
  Ref<SceneObject> target;
  std::string component;  // type name; empty = first component of the target with the method
  std::string method;
  Value arg;
  bool dynamic = false;  // pass the control's value instead of arg
};

class EventCalls {
 public:
  std::vector<PersistentCall> calls;

  void addListener(std::function<void(const Value&)> fn) { listeners_.push_back(std::move(fn)); }
  void addListener(std::function<void()> fn) {
    listeners_.push_back([f = std::move(fn)](const Value&) { f(); });
  }
  size_t listenerCount() const { return listeners_.size(); }
  // Runs the persistent calls, then the listeners; each under the world's guard.
  void invoke(World& world, const Value& value = {}) const;

 private:
  std::vector<std::function<void(const Value&)>> listeners_;
};

template <>
struct FieldCodec<EventCalls> {
  static void load(EventCalls& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(EventCalls& d, const EventCalls& s, CloneContext& ctx);
};

}  // namespace engine
