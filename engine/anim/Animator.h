#pragma once
// Plays a controller's states on the media clock: lengths, loops, exit states, bool and trigger
// parameters, transitions, speed, seeking and events that call methods on the animator's object.
//
// Each frame (step 7): the first matching transition (list order) is taken, then the playhead
// moves by deltaTime x speed. An event fires once each time the playhead crosses its time (also
// across loops and within one long step); entering or seeking a state also fires events sitting
// exactly at that point. Events go through World::sendMessage(object, method, arg).
// Transitions are evaluated at any speed; speed 0 only freezes the playhead.
// Showing the object again (onEnable after onDisable) restarts the default state and resets the
// parameters.
// A state's clip is bound to the objects below this one when the state starts (or the clip or
// controller changes, or the object is shown again) and sampled after every step, play and seek
// at the playhead: normalized time x clip length, wrapped for looping states (a whole number of
// loops shows the last frame), held at the end otherwise. Sampling allocates nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"
#include "engine/anim/MediaClock.h"

namespace engine {

class Animator : public ClockedComponent {
 public:
  // Authored data (scene-file fields). Set from code with setController.
  AnimatorController controller;
  float speed = 1;

  // Replaces the controller and restarts in its default state.
  void setController(AnimatorController c);

  // Enters the state at its start, unless it is already the current state.
  void play(const std::string& state);
  // Enters the state (or stays in it) with the playhead at normalizedTime x length.
  void play(const std::string& state, double normalizedTime);

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void setTrigger(std::string name);
  void resetTrigger(std::string name);
  bool isTriggerSet(const std::string& name) const;
  void setSpeed(float s) { speed = s; }

  bool isInState(std::string_view name) const;
  // "" without a current state.
  const std::string& currentStateName() const;
  // Seconds spent in the current state (unwrapped, scaled by speed).
  double stateTime() const { return elapsed_; }
  // stateTime / length, unwrapped: 2.5 after two and a half loops.
  double normalizedTime() const;
  double currentStateLength() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void advanceClock(double dt) override;

 private:
  struct Param {
    std::string name;
    ParameterKind kind;
    bool value;
  };
  Param* param(std::string_view name, ParameterKind kind, bool warn);
  const Param* param(std::string_view name) const;
  void resetParameters();
  void enterDefault();
  void enter(int state, double time);
  bool takeTransition();
  // False when a handler changed the state or hid the animator.
  bool fireEvents(int state, double p0, double p1, bool inclusive, double period);
  // Writes the current state's clip at the playhead.
  void sample();

  std::vector<Param> params_;
  int current_ = -1;
  double elapsed_ = 0;
  bool inclusive_ = false;  // events at exactly elapsed_ still fire (just entered or seeked)
  bool wasDisabled_ = false;
  bool paramsLoaded_ = false;
  unsigned generation_ = 0;
  ClipBinding binding_;
  bool rebind_ = true;
};

}  // namespace engine
