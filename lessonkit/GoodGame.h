#pragma once
// The lesson's counters: interactions and spoken answers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace pinyin {

class GoodGame : public engine::Component {
 public:
  static inline engine::Ref<GoodGame> instance;
  int hudong = 0;
  int kaikou = 0;

  void awake() override { instance = this; }
  void start() override;
  void onDestroy() override {
    if (instance.get() == this) instance.reset();
  }
  GoodGame& Add_hudong();
  GoodGame& Add_kaikou();

  // Opens the star screen and counts the lesson, at most once per lesson scene. The screen waits
  // for the stars still flying to the score bar, so it shows every star given.
  static void finishLesson(engine::World& world, const std::string& sceneName);

  // The one way the star screen opens in a lesson scene, whoever ends the lesson: once, with the
  // score bar's stars and these counters, after the stars still flying have landed and no step
  // holds it back. Later calls change nothing, so the screen is final when it appears.
  static void openStarScreen(engine::World& world, const std::string& sceneName);
  // A step that will still give stars or count (the final drag game, between its arrival and its
  // wait's end) holds the star screen back until it releases it (bounded: kMaxHoldWait).
  void holdStarScreen() { ++held_; }
  void releaseStarScreen() {
    if (held_ > 0) --held_;
  }
  // The star screen waits to open (stars landing, a hold).
  bool starScreenPending() const { return !opening_.done(); }

  static constexpr double kMaxStarWait = 5;  // a star that never lands (its bar hidden mid-flight)
  static constexpr double kMaxHoldWait = 5;  // a hold never released

 private:
  bool counted_ = false;           // this scene's lesson was counted
  engine::RoutineHandle opening_;  // the star screen waiting to open
  int held_ = 0;
  engine::Routine openWhenLanded(std::string sceneName);
  bool mustWait() const;
};

}  // namespace pinyin
