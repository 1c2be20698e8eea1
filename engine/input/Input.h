#pragma once
// Touch 0 with phases, the primary pointer, and keys held. Backends and scripts feed it.
#include <array>
#include <string>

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
  void setPointer(Vec2 position, bool held) {
    nextPointer_ = position;
    nextPointerHeld_ = held;
  }
  void setPointerPosition(Vec2 position) { nextPointer_ = position; }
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
  Vec2 pointer_, nextPointer_;
  bool pointerHeld_ = false, prevPointerHeld_ = false, nextPointerHeld_ = false;
  Touch touch_;
  bool touchActive_ = false;
  std::string typed_, nextTyped_;
  int backspaces_ = 0, nextBackspaces_ = 0;
  bool submitted_ = false, nextSubmitted_ = false;
};

}  // namespace engine
