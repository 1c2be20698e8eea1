/*
 * Tells the scheduler when a suspended routine may go on, and ends routines. A Routine owns its
 * coroutine until release() hands it to the RoutineState, whose own release() then destroys the
 * frame. A parent's state points to the child it awaits; stop() walks that chain and ready() asks
 * the child.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

bool RoutineState::ready() const {
  switch (wait) {
    case WaitKind::None:
      return true;
    case WaitKind::Seconds:
      // The slack absorbs rounding in summed frame times: ten steps of 0.1 add up to
      // 0.9999999999999999, which must still meet a deadline of 1.
      return world->time().time() >= deadline - 1e-9;
    case WaitKind::RealSeconds:
      return world->time().realtime() >= deadline - 1e-9;
    case WaitKind::NextFrame:
      return world->time().frameCount() > frame;
    case WaitKind::FixedStep:
      return world->time().fixedStepCount() > frame;
    case WaitKind::Condition: {
      // Stays false when the condition throws, so the routine keeps waiting.
      bool ok = false;
      world->guard("routine condition", [&] { ok = condition(); });
      return ok;
    }
    case WaitKind::Operation:
      return !operation || operation->isDone();
    case WaitKind::Child:
      return !child || child->done();
  }
  return true;
}

// A running frame is left alone, as destroying it would be undefined behaviour. The handle is
// cleared first because h.destroy() runs the destructors of locals, and these may come back here.
void RoutineState::release() {
  if (handle && !running) {
    auto h = handle;
    handle = nullptr;
    condition = nullptr;
    operation.reset();
    h.destroy();
  }
}

void RoutineHandle::stop() {
  if (!state_) return;
  // The whole chain is marked before any frame goes, so a local's destructor already sees parent
  // and child as done.
  for (auto s = state_; s; s = s->child) s->stopped = true;
  for (auto s = state_; s; s = s->child) s->release();
}

void RoutineHandle::resumeNow() {
  if (!state_ || state_->done() || state_->running || !state_->world) return;
  // Without this the abandoned child would go on running beside its parent.
  if (state_->child) RoutineHandle(state_->child).stop();
  state_->child.reset();
  state_->world->resume(state_);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::error("routine failed");
  }
  state->finished = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::shared_ptr<RoutineState> Routine::release() {
  if (!handle_) return nullptr;
  auto s = handle_.promise().state;
  s->handle = handle_;
  handle_ = nullptr;
  return s;
}

// Returning false lets the parent run on without suspending, as when the child finishes in its
// first run.
bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  auto& ps = parent.promise().state;
  auto child = release();
  if (!child || !ps->world) return false;
  Component* owner = ps->owner.get();
  if (!owner || ps->stopped) {
    // The parent was stopped while running (its object hidden): start no child, end here.
    child->stopped = true;
    child->release();
    return ps->stopped;
  }
  child->world = ps->world;
  child->owner = ps->owner;
  child->started = true;
  ps->world->routines_.push_back(child);
  ps->world->resume(child);
  if (child->done()) return false;
  ps->wait = WaitKind::Child;
  ps->child = child;
  return true;
}

namespace detail {
double worldTime(const RoutineState& s) { return s.world ? s.world->time().time() : 0; }
double worldRealTime(const RoutineState& s) { return s.world ? s.world->time().realtime() : 0; }
unsigned long long worldFrame(const RoutineState& s) { return s.world ? s.world->time().frameCount() : 0; }
unsigned long long worldFixedSteps(const RoutineState& s) { return s.world ? s.world->time().fixedStepCount() : 0; }
}  // namespace detail

}  // namespace engine
