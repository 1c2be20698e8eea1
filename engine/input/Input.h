#pragma once
// Touch 0 with phases, the primary pointer, and keys held. Backends and scripts feed it.
// Pointer presses and releases are queued: each frame takes at most one of them (with the moves
// fed before it), so a press and release fed between two frames are seen in two frames, in order.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Back, Space, Return, Left, Right, Up, Down, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Reading (screen pixels, origin lower-left).
  bool key(Key k) const { return held_[idx(k)]; }
  bool keyDown(Key k) const { return held_[idx(k)] && !prevHeld_[idx(k)]; }
  bool keyUp(Key k) const { return !held_[idx(k)] && prevHeld_[idx(k)]; }
  int touchCount() const { return touchActive_ ? 1 : 0; }
  Touch touch(int) const { return touch_; }
  Vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressedThisFrame() const { return pointerHeld_ && !prevPointerHeld_; }
  bool pointerReleasedThisFrame() const { return !pointerHeld_ && prevPointerHeld_; }

  // Feeding.
  void setKeyHeld(Key k, bool held) { nextHeld_[idx(k)] = held; }
  void setPointer(Vec2 position, bool held);
  void setPointerPosition(Vec2 position);
  // Where the pointer is once everything fed so far has been taken.
  Vec2 fedPointerPosition() const { return pending_.empty() ? pointer_ : pending_.back().position; }
  bool fedPointerHeld() const { return pending_.empty() ? pointerHeld_ : pending_.back().held; }
  // Text typed this frame (UTF-8), and the editing keys pressed this frame.
  const std::string& typedText() const { return typed_; }
  int backspaces() const { return backspaces_; }
  bool submitted() const { return submitted_; }
  void addText(const std::string& utf8) { nextTyped_ += utf8; }
  void addBackspace() { ++nextBackspaces_; }
  void addSubmit() { nextSubmitted_ = true; }

  // Called once at the start of each frame: what was fed becomes this frame's state.
  void beginFrame();

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{}, prevHeld_{}, nextHeld_{};
  struct PointerSample {
    Vec2 position;
    bool held;
    bool change;  // a press or release (else a move)
  };
  void takePointer();
  Vec2 pointer_;
  bool pointerHeld_ = false, prevPointerHeld_ = false;
  std::vector<PointerSample> pending_;  // fed, not yet taken; oldest first
  Touch touch_;
  bool touchActive_ = false;
  std::string typed_, nextTyped_;
  int backspaces_ = 0, nextBackspaces_ = 0;
  bool submitted_ = false, nextSubmitted_ = false;
};

}  // namespace engine
