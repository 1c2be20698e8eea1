#include "engine/input/Input.h"

namespace engine {

void Input::beginFrame() {
  typed_ = std::move(nextTyped_);
  nextTyped_.clear();
  backspaces_ = nextBackspaces_;
  nextBackspaces_ = 0;
  submitted_ = nextSubmitted_;
  nextSubmitted_ = false;
  prevHeld_ = held_;
  held_ = nextHeld_;
  prevPointerHeld_ = pointerHeld_;
  Vec2 last = pointer_;
  pointer_ = nextPointer_;
  pointerHeld_ = nextPointerHeld_;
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
