#pragma once
// The control centre's buttons, and the music switch icons: the children "music" (on) and
// "music_close" (off) of the object carrying the component.
#include "engine/core/Component.h"

namespace pinyin {

class controlCenterBtn : public engine::Component {
 public:
  void settimeBtnClick();
  void topBtnClick();
  void linkOurBtnClick();
  void closeLinkOurPanel();
  // Shows the given dialog loaded from the player record (the parents' lesson settings).
  void playSettingBtnClick(engine::SceneObject* dialog);
  void backGroundMusicBtnClick();
  void scoreBtnClick() {}
  void shareBtnClick() {}
};

class updateBackgoundIcon : public engine::Component {
 public:
  void start() override { refresh(); }
  // The icons follow the stored choice each time the control centre is shown.
  void onEnable() override { refresh(); }
  void refresh();
  // Music counts as on when "backMusiAutoPlay" is empty or reads true.
  static bool musicOn(engine::World& world);
};

// Shows "music" when on, "music_close" when off.
void showMusicIcons(engine::SceneObject& holder, bool on);

}  // namespace pinyin
