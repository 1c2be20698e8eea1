#pragma once
// The exit panel: its first child is the panel itself. While it shows, the game stands still:
// the world's time scale is 0, so timelines, animators, routines and timed calls counting game
// time wait, and audio and video hold their sound (MediaClock). Closing it ("no") goes on.
#include "engine/core/SceneObject.h"

namespace pinyin {

class outApp : public engine::Component {
 public:
  static inline engine::Ref<outApp> instance;
  void start() override;
  // The panel hidden some other way: the game goes on.
  void update() override;
  void openThis();
  void closeThis();
  void goOut();
  // The panel holds the game still.
  bool pausing() const { return pausing_; }

 private:
  engine::SceneObject* panel() const { return object().child(0); }
  void pauseGame();
  void resumeGame();
  bool pausing_ = false;
  float scaleBefore_ = 1;
};

}  // namespace pinyin
