#pragma once
// The literacy scene's frame: the panels window, the game window, the opening hint and the click lock.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pinyin::shizipindu {

class Top : public engine::Component {
 public:
  static inline engine::Ref<Top> instance;
  engine::Ref<engine::SceneObject> UiWindow, gameWindow, Tip;
  // True while clicks (picks and page moves) are accepted.
  bool dianji = true;

  void start() override;
  void onDestroy() override;
  void CtrlUiWindow(bool on);
  void CtrlgameWindow(bool on);

 private:
  engine::Routine hint();
};

}  // namespace pinyin::shizipindu
