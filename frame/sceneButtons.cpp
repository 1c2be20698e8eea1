/*
 * Button handlers that change scene or reach the map. Two go through the loadingMain instance and
 * do nothing without one, one asks the world directly, and the last finds its target by registered
 * name and calls it by reflection.
 */
#include "frame/sceneButtons.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "frame/loadingMain.h"

namespace pinyin {

void openScenseByName::openScense(std::string name) {
  if (name.empty()) {
    engine::Log::error("error: scense name not allowed empty");
    return;
  }
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName(name, "加载中...", true, "");
}

void menue::openSence::loadScnse(std::string val) {
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName(val, "", false, "pinyinTest");
}

void commonReturn::returnButtonClick() { world().loadScene("pinyin_index"); }

void openNextScense::openMenue(std::string name) {
  // The map's controller lives with the map; reach it through the registry.
  const engine::TypeInfo* t = world().registry().find("mapsMain");
  engine::Component* map = t ? world().findComponent(t) : nullptr;
  // An unknown type leaves map and m null, so the single check below covers a missing type,
  // component or method.
  const engine::MethodInfo* m = t ? t->findMethod("openMeune") : nullptr;
  if (!map || !m) {
    engine::Log::warning("openMenue: no map panel controller for " + name);
    return;
  }
  world().invoke(*map, *m, name);
}

}  // namespace pinyin
