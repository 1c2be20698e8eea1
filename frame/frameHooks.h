#pragma once
// Calls the frame makes into the folders above it. Each hook is set by the folder that answers
// it, in its type registration; an unset hook does nothing. Hooks reach components through
// their instances, never by holding one.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace pinyin {

struct frameHooks {
  // Shows a toast through the host bridge (set by net).
  static inline std::function<void(const std::string&)> toast;
  // A user record was fetched and stored; the record reloads (set by progress).
  static inline std::function<void(engine::World&)> signedIn;
  // The store was wiped on sign-out; the record goes back to its defaults (set by progress).
  static inline std::function<void()> signedOut;
  // A scene switch is about to start; a running recording ends (set by lesson).
  static inline std::function<void(engine::World&)> beforeSceneSwitch;
  // The back key was pressed; true when the active scene took it as its own way back, so the
  // exit question does not open (set by games).
  static inline std::function<bool(engine::World&)> sceneBack;

  static void showToast(const std::string& text) {
    if (toast) toast(text);
  }
};

}  // namespace pinyin
