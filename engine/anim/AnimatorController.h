#pragma once
// Animator controller data: states with lengths and events, parameters and transitions.
//
// Scene-file shape (the Animator's fields, or one "controller" object or JSON resource path):
//   "defaultState": "idle",                       (default: the first state)
//   "states": [{"name": "idle", "length": 1, "loop": true, "clip": "lessons/a/idle"},
//              {"name": "wave", "length": 0.5, "next": "idle",
//               "events": [{"time": 0.25, "method": "onWave", "arg": "left"}]}],
//   "parameters": {"open": false, "ready": "bool", "go": "trigger"},
//   "transitions": [{"from": "idle", "to": "wave", "trigger": "go"},
//                   {"from": "*", "to": "idle", "bool": "open", "value": false},
//                   {"from": "wave", "to": "idle", "exitTime": 0.5}]
// Parameters that transitions name need not be declared; declaring gives a bool its default.
// A state's "clip" (inline or a resource path; see AnimationClip.h) is sampled at the state's
// normalized time over the clip's length; a state without "length" takes its clip's length, and
// the clip's events join the state's.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class AnimationClip;

struct AnimationEvent {
  double time = 0;  // seconds into the state
  std::string method;
  std::optional<std::string> arg;
};

struct AnimatorState {
  std::string name;
  double length = 1;  // seconds
  bool loop = false;
  std::string next;  // entered when the state ends (looping or not); empty: hold or loop
  std::vector<AnimationEvent> events;
  std::shared_ptr<const AnimationClip> clip = nullptr;  // null: the state animates nothing
};

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Bool;
  bool defaultValue = false;
};

struct AnimatorTransition {
  std::string from;  // a state name; empty or "*" for any state
  std::string to;
  std::string trigger;   // fires when set (and consumes it)
  std::string boolName;  // JSON "bool": fires when the parameter equals boolValue
  bool boolValue = true;
  // Normalized time of the from-state the transition waits for. A transition from a named state
  // with no trigger, bool or exit time waits for 1 (the end of the state).
  std::optional<double> exitTime;

  bool fromAnyState() const { return from.empty() || from == "*"; }
};

struct AnimatorController {
  std::vector<AnimatorState> states;
  std::string defaultState;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;

  int stateIndex(std::string_view name) const;
  // The default state's index (the first state when none is named), or -1 without states.
  int defaultStateIndex() const;
  // Declared parameters, then the ones only transitions name.
  std::vector<AnimatorParameter> allParameters() const;
  // Reads the shape documented above; missing keys keep their values.
  void loadJson(const nlohmann::json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<AnimationEvent> {
  static void load(AnimationEvent& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(AnimationEvent& d, const AnimationEvent& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<AnimatorState> {
  static void load(AnimatorState& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(AnimatorState& d, const AnimatorState& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<AnimatorTransition> {
  static void load(AnimatorTransition& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(AnimatorTransition& d, const AnimatorTransition& s, CloneContext&) { d = s; }
};
// {"name": false | true | "bool" | "trigger"}, or [{"name", "type", "default"}].
template <>
struct FieldCodec<std::vector<AnimatorParameter>> {
  static void load(std::vector<AnimatorParameter>& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(std::vector<AnimatorParameter>& d, const std::vector<AnimatorParameter>& s, CloneContext&) { d = s; }
};
// An inline object, or the path of a JSON resource holding one.
template <>
struct FieldCodec<AnimatorController> {
  static void load(AnimatorController& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(AnimatorController& d, const AnimatorController& s, CloneContext&) { d = s; }
};

}  // namespace engine
