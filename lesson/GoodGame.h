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
  void onDestroy() override {
    if (instance.get() == this) instance.reset();
  }
  GoodGame& Add_hudong();
  GoodGame& Add_kaikou();

  // Opens the star screen and counts the lesson, at most once per lesson scene. The screen waits
  // for the stars still flying to the score bar, so it shows every star given.
  static void finishLesson(engine::World& world, const std::string& sceneName);

 private:
  bool counted_ = false;  // this scene's lesson was counted
  engine::Routine openWhenLanded(std::string sceneName);
};

}  // namespace pinyin
