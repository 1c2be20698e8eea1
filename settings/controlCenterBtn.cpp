/*
 * Handles the clicks in the control centre: opens and closes its dialogs and switches the
 * background music. The dialogs are reached through menue::main::instance, which must have looked
 * them up before; without it a click only logs an error. The music switch stores the choice in
 * "backMusiAutoPlay", starts or stops backSound and swaps the icons, and updateBackgoundIcon later
 * sets the icons from the same stored value.
 */
#include "settings/controlCenterBtn.h"

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "progress/PlaySetting.h"
#include "settings/backSound.h"
#include "settings/menueMain.h"

namespace pinyin {

namespace {
void show(engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->setActive(on);
}
menue::main* centre() {
  auto* m = menue::main::instance.get();
  if (!m) engine::Log::error("control centre not started");
  return m;
}
}  // namespace

void showMusicIcons(engine::SceneObject& holder, bool on) {
  if (auto* o = holder.find("music")) o->setActive(on);
  if (auto* o = holder.find("music_close")) o->setActive(!on);
}

void controlCenterBtn::settimeBtnClick() {
  if (auto* m = centre()) {
    show(m->settimeObj, true);
    show(m->hei, true);
  }
}

void controlCenterBtn::topBtnClick() {
  if (auto* m = centre()) {
    show(m->top, true);
    show(m->hei, true);
  }
}

void controlCenterBtn::linkOurBtnClick() {
  if (auto* m = centre()) show(m->linkOurPanel, true);
}

void controlCenterBtn::closeLinkOurPanel() {
  if (auto* m = centre()) show(m->linkOurPanel, false);
}

void controlCenterBtn::playSettingBtnClick(engine::SceneObject* dialog) {
  // The given dialog's own PlaySetting comes first; the shared instance is the fallback.
  PlaySetting* setting = dialog ? dialog->getComponent<PlaySetting>() : nullptr;
  if (!setting) setting = PlaySetting::instance.get();
  if (dialog) dialog->setActive(true);
  if (setting)
    setting->openThis();
  else
    engine::Log::error("lesson settings dialog missing");
}

void controlCenterBtn::backGroundMusicBtnClick() {
  auto* music = backSound::instance.get();
  // The player's real state decides, not the stored choice: with "true" stored but nothing
  // playing, the click starts the music.
  if (music && music->getBackGroundMusicIsPlaying()) {
    world().store().setString("backMusiAutoPlay", "false");
    music->stopPlayAudio();
    showMusicIcons(object(), false);
  } else {
    world().store().setString("backMusiAutoPlay", "true");
    if (music) music->playAudio();
    showMusicIcons(object(), true);
  }
}

bool updateBackgoundIcon::musicOn(engine::World& world) {
  // Other spellings, such as "TRUE" or "1", count as off.
  std::string v = world.store().getString("backMusiAutoPlay");
  return v.empty() || v == "true" || v == "True";
}

void updateBackgoundIcon::refresh() { showMusicIcons(object(), musicOn(world())); }

}  // namespace pinyin
