#pragma once
// Lesson k's gem step: the signals of its timeline open the gem's phases one after another (the
// tap, the drag, the furnace). The flags are shared by the class and start afresh in each
// loaded scene.
#include "engine/core/SceneObject.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::k16 {

class Timeline_way : public engine::Component {
 public:
  static inline bool BaoshiOn = false;  // one tap on the gem accepted
  static inline bool TuoDong = false;   // the gem may be dragged
  static inline bool LuziOn = false;    // the furnace takes the gem

  void awake() override;
  void Strat_Baoshi() { BaoshiOn = true; }
  void StartTuoDong() { TuoDong = true; }
  void Start_Luzi() { LuziOn = true; }

 private:
  static inline kit::PerScene scene_;
};

}  // namespace pinyin::shenmu::k16
