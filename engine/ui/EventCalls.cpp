/*
 * Runs an event's stored calls and builds them from scene JSON. Loading sets names and plain
 * arguments at once but leaves object references to ctx.resolveLater. Component and method are
 * looked up by name on each invoke, so a missing target or method costs a warning and the
 * remaining calls still run.
 */
#include "engine/ui/EventCalls.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

void EventCalls::invoke(World& world, const Value& value) const {
  auto calls = this->calls;  // a call may change the list
  auto listeners = listeners_;
  for (auto& call : calls) {
    SceneObject* target = call.target.get();
    if (!target) {
      Log::warning("persistent call " + call.method + ": target missing");
      continue;
    }
    Component* comp = nullptr;
    const MethodInfo* method = nullptr;
    for (auto& c : target->components()) {
      if (!c->alive() || !c->type()) continue;
      if (!call.component.empty() && c->type()->name != call.component) continue;
      // A component without the method is passed over, so among several of the named type the
      // first live one that has it wins.
      if ((method = c->type()->findMethod(call.method))) {
        comp = c.get();
        break;
      }
    }
    if (!comp) {
      Log::warning("persistent call " + call.method + ": no such method on " + target->name());
      continue;
    }
    world.invoke(*comp, *method, call.dynamic ? value : call.arg);
  }
  for (auto& l : listeners) world.guard("listener", [&] { l(value); });
}

void FieldCodec<EventCalls>::load(EventCalls& f, const nlohmann::json& j, LoadContext& ctx) {
  f.calls.clear();
  if (!j.is_array()) return;
  // Sized once before the loop: the callbacks below hold references into this vector, and growing
  // it would leave them dangling.
  f.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    auto& cj = j[i];
    PersistentCall& call = f.calls[i];
    call.method = cj.value("method", std::string());
    call.component = cj.value("component", std::string());
    call.dynamic = cj.value("dynamic", false);
    if (cj.contains("target"))
      ctx.resolveLater(refPath(cj["target"]), [&call](SceneObject* o) { call.target.reset(o); });
    if (auto it = cj.find("arg"); it != cj.end()) {
      auto& a = *it;
      // Integers are tested before numbers because is_number is true for both: 3 becomes an int,
      // 3.5 a float.
      if (a.is_boolean())
        call.arg = a.get<bool>();
      else if (a.is_number_integer())
        call.arg = a.get<int>();
      else if (a.is_number())
        call.arg = a.get<float>();
      else if (a.is_string())
        call.arg = a.get<std::string>();
      else if (a.is_object() && a.contains("ref"))
        ctx.resolveLater(refPath(a), [&call](SceneObject* o) { call.arg = Ref<SceneObject>(o); });
      else if (a.is_object() && a.contains("asset"))
        call.arg = ctx.loadAsset(a["asset"].get<std::string>());
    }
  }
}

void FieldCodec<EventCalls>::copy(EventCalls& d, const EventCalls& s, CloneContext& ctx) {
  // Only the persistent calls are copied; d keeps its own listeners.
  d.calls = s.calls;
  for (auto& c : d.calls) {
    c.target.reset(ctx.remap(c.target.get()));
    if (auto* r = std::get_if<Ref<SceneObject>>(&c.arg)) *r = Ref<SceneObject>(ctx.remap(r->get()));
  }
}

}  // namespace engine
