/*
 * Turns scene JSON into controller data and answers lookups by state name. A controller given as a
 * path is read from a JSON resource, then both forms go through loadJson, which hands each list to
 * its codec. Loading a state also loads its clip and merges the clip's events into the state's
 * own, so playback deals with one event list in state seconds.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/platform/Log.h"
#include "engine/resources/Template.h"

namespace engine {

// With duplicate names the first state wins; -1 means not found.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  int i = stateIndex(defaultState);
  if (i < 0) Log::warning("animator default state not found: " + defaultState);
  // An unknown default name falls back to the first state, so a controller that has states can
  // still start.
  return i < 0 ? 0 : i;
}

std::vector<AnimatorParameter> AnimatorController::allParameters() const {
  std::vector<AnimatorParameter> out = parameters;
  // Compares names without regard to kind and searches the growing list, so a name used by several
  // transitions is added once.
  auto has = [&](const std::string& n) {
    for (auto& p : out)
      if (p.name == n) return true;
    return false;
  };
  for (auto& t : transitions) {
    if (!t.trigger.empty() && !has(t.trigger)) out.push_back({t.trigger, ParameterKind::Trigger, false});
    if (!t.boolName.empty() && !has(t.boolName)) out.push_back({t.boolName, ParameterKind::Bool, false});
  }
  return out;
}

void AnimatorController::loadJson(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) throw std::runtime_error("animator controller must be an object");
  if (auto it = j.find("states"); it != j.end()) FieldCodec<std::vector<AnimatorState>>::load(states, *it, ctx);
  if (auto it = j.find("defaultState"); it != j.end()) defaultState = it->get<std::string>();
  if (auto it = j.find("parameters"); it != j.end())
    FieldCodec<std::vector<AnimatorParameter>>::load(parameters, *it, ctx);
  if (auto it = j.find("transitions"); it != j.end())
    FieldCodec<std::vector<AnimatorTransition>>::load(transitions, *it, ctx);
}

void FieldCodec<AnimationEvent>::load(AnimationEvent& f, const nlohmann::json& j, LoadContext&) {
  f.time = j.value("time", 0.0);
  f.method = j.at("method").get<std::string>();
  f.arg.reset();
  // Non-string arguments are passed on as their JSON text, so 3 arrives as "3". A null counts as
  // no argument.
  if (auto it = j.find("arg"); it != j.end() && !it->is_null())
    f.arg = it->is_string() ? it->get<std::string>() : it->dump();
}

void FieldCodec<AnimatorState>::load(AnimatorState& f, const nlohmann::json& j, LoadContext& ctx) {
  f.name = j.at("name").get<std::string>();
  f.clip.reset();
  if (auto it = j.find("clip"); it != j.end()) f.clip = loadClip(*it, ctx);
  // The clip must be loaded by now, since its length is the default here; without a usable one the
  // state lasts 1 second.
  f.length = j.value("length", f.clip && f.clip->length > 0 ? f.clip->length : 1.0);
  f.loop = j.value("loop", false);
  f.next = j.value("next", std::string());
  f.events.clear();
  if (auto it = j.find("events"); it != j.end()) FieldCodec<std::vector<AnimationEvent>>::load(f.events, *it, ctx);
  if (f.clip)
    for (AnimationEvent ev : f.clip->events) {  // clip seconds, stretched to the state's length
      // An event at 0.5 in a clip of length 2 moves to 0.25 in a state of length 1. The loop works
      // on copies because the clip is shared.
      if (f.clip->length > 0) ev.time *= f.length / f.clip->length;
      f.events.push_back(std::move(ev));
    }
}

void FieldCodec<AnimatorTransition>::load(AnimatorTransition& f, const nlohmann::json& j, LoadContext&) {
  f.from = j.value("from", std::string());
  f.to = j.at("to").get<std::string>();
  f.trigger = j.value("trigger", std::string());
  f.boolName = j.value("bool", std::string());
  f.boolValue = j.value("value", true);
  f.exitTime.reset();
  // An exitTime that is not a number is treated as absent.
  if (auto it = j.find("exitTime"); it != j.end() && it->is_number()) f.exitTime = it->get<double>();
}

namespace {
// A boolean value declares a bool with that default, while a string names the kind and leaves the
// default false. Anything else throws.
AnimatorParameter parameterFrom(std::string name, const nlohmann::json& v) {
  AnimatorParameter p{std::move(name), ParameterKind::Bool, false};
  if (v.is_boolean()) {
    p.defaultValue = v.get<bool>();
  } else if (v.is_string()) {
    auto kind = v.get<std::string>();
    if (kind == "trigger")
      p.kind = ParameterKind::Trigger;
    else if (kind != "bool")
      throw std::runtime_error("unknown parameter type " + kind);
  } else {
    throw std::runtime_error("bad parameter " + p.name);
  }
  return p;
}
}  // namespace

void FieldCodec<std::vector<AnimatorParameter>>::load(std::vector<AnimatorParameter>& f, const nlohmann::json& j,
                                                      LoadContext&) {
  // Stays empty when the JSON is neither an object nor an array.
  f.clear();
  if (j.is_object()) {
    for (auto& [name, v] : j.items()) f.push_back(parameterFrom(name, v));
  } else if (j.is_array()) {
    for (auto& pj : j) {
      auto p = parameterFrom(pj.at("name").get<std::string>(), pj.value("type", nlohmann::json("bool")));
      p.defaultValue = pj.value("default", false);
      f.push_back(std::move(p));
    }
  }
}

void FieldCodec<AnimatorController>::load(AnimatorController& f, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    auto path = j.get<std::string>();
    auto t = std::dynamic_pointer_cast<Template>(ctx.loadAsset(path));
    // Returns before the reset below, so f keeps its previous content when the resource is not
    // found.
    if (!t) {
      Log::warning("animator controller not found: " + path);
      return;
    }
    f = AnimatorController{};
    f.loadJson(t->root, ctx);
    return;
  }
  // loadJson leaves fields with missing keys alone, so f is reset first to keep old data from
  // showing through.
  f = AnimatorController{};
  f.loadJson(j, ctx);
}

}  // namespace engine
