#pragma once
// Resumable routines on C++20 coroutines. A routine belongs to a component and is resumed by the
// world's scheduler when its wait is over. Write routines as member functions taking parameters by
// value; never as capturing lambda coroutines.
//
// Ownership: a routine belongs to the component that started it and runs only while that
// component is alive and its object is active in the hierarchy. Only the world's scheduler
// resumes it, when its wait is over; the one exception is RoutineHandle::resumeNow, for the
// owner's own code, which abandons the current wait. A routine awaiting another routine owns
// that child: the child runs for the same component and stopping the parent stops the child.
// What ends a routine: returning, an exception (logged), RoutineHandle::stop, the owner's
// stopAllRoutines, hiding the owner's object, destroying the owner or its object. An ended
// routine is dropped, not paused: it never runs again, its frame (locals included) is destroyed
// once it is not running, and the operation it awaited is only let go: an HTTP transfer, a scene
// load or a package open carries on unless someone aborts it. A routine that must cancel its
// request keeps the transfer where its owner can reach it and aborts it in onDisable/onDestroy.
// A stop from inside the routine takes effect when it next suspends.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class World;
class AsyncOperation;
class Routine;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, FixedStep, Condition, Operation, Child };

struct RoutineState {
  std::coroutine_handle<> handle;
  World* world = nullptr;
  Ref<Component> owner;
  bool started = false;
  bool running = false;
  bool finished = false;
  bool stopped = false;
  WaitKind wait = WaitKind::None;
  double deadline = 0;
  unsigned long long frame = 0;
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  std::shared_ptr<RoutineState> child;

  bool done() const { return finished || stopped; }
  bool ready() const;
  void release();
};

// Returned to callers of startRoutine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  // Ends the routine; it never runs again. Safe from inside the routine itself.
  void stop();
  bool done() const { return !state_ || state_->done(); }
  // Abandons the current wait and runs the routine to its next suspension now.
  void resumeNow();
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to its state; used by the scheduler.
  std::shared_ptr<RoutineState> release();

  // Awaiting a routine starts it under the same owner and waits until it ends.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
// Sets the parent's wait; returns false when the wait is already over.
template <typename Fn>
struct WaitAwaiter {
  Fn setup;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h) { return setup(*h.promise().state); }
  void await_resume() const noexcept {}
};
template <typename Fn>
WaitAwaiter<Fn> makeWait(Fn fn) {
  return WaitAwaiter<Fn>{std::move(fn)};
}
double worldTime(const RoutineState& s);
double worldRealTime(const RoutineState& s);
unsigned long long worldFrame(const RoutineState& s);
unsigned long long worldFixedSteps(const RoutineState& s);
}  // namespace detail

// Game seconds (scaled time).
inline auto seconds(double s) {
  return detail::makeWait([s](RoutineState& st) {
    st.wait = WaitKind::Seconds;
    st.deadline = detail::worldTime(st) + s;
    return true;
  });
}
// Unscaled seconds.
inline auto realSeconds(double s) {
  return detail::makeWait([s](RoutineState& st) {
    st.wait = WaitKind::RealSeconds;
    st.deadline = detail::worldRealTime(st) + s;
    return true;
  });
}
inline auto nextFrame() {
  return detail::makeWait([](RoutineState& st) {
    st.wait = WaitKind::NextFrame;
    st.frame = detail::worldFrame(st);
    return true;
  });
}
inline auto nextFixedStep() {
  return detail::makeWait([](RoutineState& st) {
    st.wait = WaitKind::FixedStep;
    st.frame = detail::worldFixedSteps(st);
    return true;
  });
}
// Resumes once the condition holds (checked once per frame); continues at once if it holds now.
inline auto until(std::function<bool()> condition) {
  return detail::makeWait([c = std::move(condition)](RoutineState& st) mutable {
    if (c()) return false;
    st.wait = WaitKind::Condition;
    st.condition = std::move(c);
    return true;
  });
}
}  // namespace engine

#include "engine/core/AsyncOperation.h"

namespace engine {
// Waits for an async operation (scene load, package open, request) to be done.
inline auto waitFor(std::shared_ptr<AsyncOperation> op) {
  return detail::makeWait([op = std::move(op)](RoutineState& st) mutable {
    if (!op || op->isDone()) return false;
    st.wait = WaitKind::Operation;
    st.operation = std::move(op);
    return true;
  });
}
}  // namespace engine
