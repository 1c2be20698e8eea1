/*
 * Shows one map panel at a time and keeps the background music in line with the stored setting.
 * The chosen panel's name is kept in GLOBAL_CONST rather than in this component, so start can
 * reopen the same panel when the map scene is loaded again.
 */
#include "map/mapsMain.h"

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "frame/GLOBAL_CONST.h"
#include "settings/backSound.h"

namespace pinyin {

void mapsMain::showPanel(const std::string& name) {
  // Goes over all children, so a name that matches none leaves every panel hidden.
  for (auto& c : object().children()) c->setActive(c->name() == name);
}

void mapsMain::start() {
  showPanel(GLOBAL_CONST::mapName);
  std::string autoPlay = world().store().getString("backMusiAutoPlay");
  // An empty value means no choice was stored, which counts as music on.
  if (autoPlay.empty() || autoPlay == "true" || autoPlay == "True") {
    if (auto* music = backSound::instance.get()) music->playAudio();
  } else if (autoPlay != "false" && autoPlay != "False") {
    engine::Log::error("背景音乐组件初始化失败！backMusiAutoPlay is " + autoPlay);
  }
  instance = this;
}

void mapsMain::openMeune(std::string name) {
  showPanel(name);
  GLOBAL_CONST::mapName = name;
  // A new panel gets a new track, unless the parents switched the music off.
  std::string autoPlay = world().store().getString("backMusiAutoPlay");
  // Must come after the panel switch, which happens whatever the music setting is.
  if (autoPlay == "false" || autoPlay == "False") return;
  if (auto* music = backSound::instance.get()) {
    music->stopPlayAudio();
    music->playAudio();
  }
}

}  // namespace pinyin
