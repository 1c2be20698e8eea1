/*
 * Gathers pointer samples, keys and text as they are fed and turns them into one fixed state per
 * frame. Feeding fills pending_ and the next fields; the frame's own state changes in beginFrame.
 * That call saves the old held flags before taking the new ones, since presses and releases are
 * told by comparing the two.
 */
#include "engine/input/Input.h"

#include <cstddef>

namespace engine {

void Input::setPointer(Vec2 position, bool held) {
  if (held == fedPointerHeld()) {
    setPointerPosition(position);
    return;
  }
  pending_.push_back({position, held, true});
}

void Input::setPointerPosition(Vec2 position) {
  // Moves between two presses or releases collapse into the latest one.
  if (!pending_.empty() && !pending_.back().change)
    pending_.back().position = position;
  else
    pending_.push_back({position, fedPointerHeld(), false});
}

void Input::takePointer() {
  size_t n = 0;
  while (n < pending_.size()) {
    const PointerSample& s = pending_[n++];
    pointer_ = s.position;
    pointerHeld_ = s.held;
    if (s.change) break;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

void Input::beginFrame() {
  typed_ = std::move(nextTyped_);
  nextTyped_.clear();
  backspaces_ = nextBackspaces_;
  nextBackspaces_ = 0;
  submitted_ = nextSubmitted_;
  nextSubmitted_ = false;
  prevHeld_ = held_;
  // Copied, not cleared as the text is: a key stays held until its release is fed.
  held_ = nextHeld_;
  prevPointerHeld_ = pointerHeld_;
  // Kept before takePointer overwrites it, to tell Stationary from Moved.
  Vec2 last = pointer_;
  takePointer();
  if (pointerHeld_ && !prevPointerHeld_) {
    touch_ = {0, pointer_, TouchPhase::Began};
    touchActive_ = true;
  } else if (pointerHeld_) {
    touch_ = {0, pointer_, (pointer_ == last) ? TouchPhase::Stationary : TouchPhase::Moved};
    touchActive_ = true;
  } else if (prevPointerHeld_) {
    touch_ = {0, pointer_, TouchPhase::Ended};
    touchActive_ = true;
  } else {
    touchActive_ = false;
  }
}

}  // namespace engine
