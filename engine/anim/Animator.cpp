/*
 * Moves a playhead through a controller's states on the clock and poses the objects from the
 * current state's clip. A clock step takes at most one transition, then advances the playhead,
 * fires the events it crosses, carries leftover time into exit states and samples last. State
 * changes bump generation_, which is how event firing notices that a handler switched state under
 * it. Parameters are built from the controller on first use, so code may set them before awake
 * runs.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
const std::string kNoState;
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

// The assignment comes first because the parameters and the default state are both read from the
// new controller.
void Animator::setController(AnimatorController c) {
  controller = std::move(c);
  resetParameters();
  rebind_ = true;
  enterDefault();
  sample();
}

void Animator::awake() {
  if (!paramsLoaded_) resetParameters();
}

void Animator::onEnable() {
  joinClock();
  if (wasDisabled_) {
    resetParameters();
    rebind_ = true;
    enterDefault();
  } else {
    // First show: keeps what code set on it before (from another component's awake).
    if (!paramsLoaded_) resetParameters();
    if (current_ < 0) enterDefault();
  }
  wasDisabled_ = false;
  sample();
}

void Animator::onDisable() { wasDisabled_ = true; }

void Animator::resetParameters() {
  paramsLoaded_ = true;
  params_.clear();
  for (auto& p : controller.allParameters())
    params_.push_back({p.name, p.kind, p.kind == ParameterKind::Bool && p.defaultValue});
}

void Animator::enterDefault() {
  int i = controller.defaultStateIndex();
  if (i >= 0) {
    enter(i, 0);
  } else {
    current_ = -1;
    elapsed_ = 0;
    // Bumped even with no state to enter, so an event loop in progress still stops when its
    // controller is replaced by an empty one.
    ++generation_;
  }
}

// Takes seconds, not normalized time. inclusive_ lets events sitting exactly at the entry point
// fire on the next step. It does not sample, so callers do that afterwards.
void Animator::enter(int state, double time) {
  current_ = state;
  elapsed_ = time;
  inclusive_ = true;
  ++generation_;
}

void Animator::play(const std::string& state) {
  int i = controller.stateIndex(state);
  if (i < 0) {
    Log::warning("Animator.play: state not found: " + state + " (" + object().name() + ")");
    return;
  }
  if (i != current_) enter(i, 0);
  sample();
}

void Animator::play(const std::string& state, double normalizedTime) {
  int i = controller.stateIndex(state);
  if (i < 0) {
    Log::warning("Animator.play: state not found: " + state + " (" + object().name() + ")");
    return;
  }
  // Negative times become 0, but values above 1 are kept: 2.5 on a state of length 2 puts the
  // playhead at 5 s.
  enter(i, std::max(0.0, normalizedTime) * controller.states[i].length);
  sample();
}

void Animator::sample() {
  if (current_ < 0 || current_ >= static_cast<int>(controller.states.size()) || !isActiveAndEnabled()) return;
  const AnimatorState& st = controller.states[static_cast<size_t>(current_)];
  if (!st.clip) return;
  if (rebind_ || !binding_.boundTo(st.clip.get(), &object())) {
    rebind_ = false;
    binding_.bind(st.clip, object());
  }
  const double len = st.length;
  // For a looping state of length 2 with a clip of length 1, 5 s gives phase 2.5, which wraps to
  // 0.5 and samples the clip at 0.5 s. At 4 s the phase is 2, wraps to 0 and becomes 1, the last
  // frame. A zero-length state counts as finished.
  double phase = len > 0 ? elapsed_ / len : 1;
  if (st.loop && st.next.empty() && phase > 1) {
    phase -= std::floor(phase);
    if (phase == 0) phase = 1;
  }
  binding_.apply(std::min(phase, 1.0) * st.clip->length);
}

Animator::Param* Animator::param(std::string_view name, ParameterKind kind, bool warn) {
  if (!paramsLoaded_) resetParameters();
  for (auto& p : params_)
    if (p.name == name && p.kind == kind) return &p;
  if (warn) Log::warning("Animator parameter '" + std::string(name) + "' does not exist (" + object().name() + ")");
  return nullptr;
}

const Animator::Param* Animator::param(std::string_view name) const {
  if (!paramsLoaded_) const_cast<Animator*>(this)->resetParameters();
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::setBool(const std::string& name, bool value) {
  if (auto* p = param(name, ParameterKind::Bool, true)) p->value = value;
}
bool Animator::getBool(const std::string& name) const {
  auto* p = param(name);
  return p && p->kind == ParameterKind::Bool && p->value;
}
void Animator::setTrigger(std::string name) {
  if (auto* p = param(name, ParameterKind::Trigger, true)) p->value = true;
}
void Animator::resetTrigger(std::string name) {
  if (auto* p = param(name, ParameterKind::Trigger, true)) p->value = false;
}
bool Animator::isTriggerSet(const std::string& name) const {
  auto* p = param(name);
  return p && p->kind == ParameterKind::Trigger && p->value;
}

bool Animator::isInState(std::string_view name) const {
  return current_ >= 0 && controller.states[current_].name == name;
}

const std::string& Animator::currentStateName() const {
  return current_ >= 0 ? controller.states[current_].name : kNoState;
}

double Animator::currentStateLength() const { return current_ >= 0 ? controller.states[current_].length : 0; }

double Animator::normalizedTime() const {
  if (current_ < 0) return 0;
  double len = controller.states[current_].length;
  return len > 0 ? elapsed_ / len : 1;
}

bool Animator::takeTransition() {
  const std::string& cur = controller.states[current_].name;
  for (auto& t : controller.transitions) {
    bool any = t.fromAnyState();
    if (!any && t.from != cur) continue;
    int to = controller.stateIndex(t.to);
    if (to < 0) continue;
    bool hasCondition = !t.trigger.empty() || !t.boolName.empty();
    if (any && !hasCondition) continue;  // would fire every frame
    // A bool that stays true would otherwise restart the current state on every step. A trigger
    // may restart it, because it is consumed.
    if (any && to == current_ && t.trigger.empty()) continue;
    Param* trig = nullptr;
    if (!t.trigger.empty()) {
      trig = param(t.trigger, ParameterKind::Trigger, false);
      if (!trig || !trig->value) continue;
    }
    if (!t.boolName.empty()) {
      Param* b = param(t.boolName, ParameterKind::Bool, false);
      if (!b || b->value != t.boolValue) continue;
    }
    std::optional<double> exitTime = t.exitTime;
    if (!exitTime && !hasCondition) exitTime = 1.0;
    if (exitTime && normalizedTime() < *exitTime) continue;
    // Consumed after all other checks pass, so a transition still waiting for its bool or exit
    // time leaves the trigger set.
    if (trig) trig->value = false;
    enter(to, 0);
    return true;
  }
  return false;
}

bool Animator::fireEvents(int state, double p0, double p1, bool inclusive, double period) {
  auto& events = controller.states[static_cast<size_t>(state)].events;
  if (events.empty()) return true;
  if (!std::is_sorted(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; }))
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  const unsigned gen = generation_;
  bool ok = true;
  // Copies: a handler may replace the controller.
  forEachCrossing(
      p0, p1, inclusive, period, events.size(), [&](size_t i) { return i < events.size() ? events[i].time : kNever; },
      [&](size_t i, double) {
        if (i >= events.size()) return ok = false;
        AnimationEvent ev = events[i];
        world().sendMessage(object(), ev.method, ev.arg);
        // A handler that entered a state or hid the animator ends the loop; the remaining
        // crossings belong to a run that is over.
        ok = gen == generation_ && isActiveAndEnabled();
        return ok;
      });
  return ok;
}

void Animator::advanceClock(double dt) {
  if (current_ < 0 || current_ >= static_cast<int>(controller.states.size())) return;
  takeTransition();
  double d = std::max(0.0, dt * speed);
  // The limit ends the loop when zero-length states lead to one another in a circle.
  for (int hop = 0; hop < 32; ++hop) {  // exit states entered within one step
    // Everything needed from st is read before events fire, because a handler may replace the
    // controller that holds it.
    const AnimatorState& st = controller.states[current_];
    const int state = current_;
    const double len = st.length;
    const int next = st.next.empty() ? -1 : controller.stateIndex(st.next);
    const double p0 = elapsed_;
    const bool ends = next >= 0 && p0 + d >= len;
    // With length 0.5, playhead 0.4 and d 0.3, the state ends at 0.5 and 0.2 s passes to the next
    // one. If a seek already put the playhead past the end, max keeps it from moving back.
    const double p1 = ends ? std::max(p0, len) : p0 + d;
    const double period = st.loop && next < 0 ? len : 0;
    const bool inclusive = inclusive_;
    inclusive_ = false;
    elapsed_ = p1;
    if (!fireEvents(state, p0, p1, inclusive, period)) return;
    if (!ends) break;
    d = p0 + d - p1;
    enter(next, 0);
  }
  sample();
}

}  // namespace engine
