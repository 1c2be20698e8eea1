/*
 * Ties text names to the map's C++ component types and, for some of them, to fields and methods
 * that can then be reached by name. The read panel goes in first through its own function, under a
 * dotted name, while the types added here have bare names. The names are plain strings, so
 * renaming a C++ member does not rename its entry, and the two must be kept matched by hand.
 */
#include "map/MapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "map/buttonEvent.h"
#include "map/mapBtnClick.h"
#include "map/mapsMain.h"
#include "map/readManage.h"

namespace pinyin {

void registerMapTypes(engine::TypeRegistry& r) {
  map::registerReadManage(r);
  r.add<mapsMain>("mapsMain").method("openMeune", &mapsMain::openMeune);
  // This type and the next are empty classes, registered so that their names still resolve to a
  // component.
  r.add<map01Main>("map01Main");
  r.add<dymData>("dymData");
  r.add<mapBtnClick>("mapBtnClick")
      .field("loadingText", &mapBtnClick::loadingText)
      .method("opcenScenseClick", &mapBtnClick::opcenScenseClick);
  // Only the handlers and settings are listed; play, swap and eReset are private helpers that the
  // handlers call.
  r.add<buttonEvent>("buttonEvent")
      .field("eParent", &buttonEvent::eParent)
      .field("eWaitTime", &buttonEvent::eWaitTime)
      .field("yhcObj", &buttonEvent::yhcObj)
      .field("QWobj", &buttonEvent::QWobj)
      .field("HUAobj", &buttonEvent::HUAobj)
      .field("XTZpointer", &buttonEvent::XTZpointer)
      .method("HLBclick", &buttonEvent::HLBclick)
      .method("GJclick", &buttonEvent::GJclick)
      .method("XTZclick", &buttonEvent::XTZclick)
      .method("eTap", &buttonEvent::eTap)
      .method("treeClick", &buttonEvent::treeClick)
      .method("YHCclick", &buttonEvent::YHCclick)
      .method("YHCdestroy", &buttonEvent::YHCdestroy)
      .method("QWclick", &buttonEvent::QWclick)
      .method("QWCdestroy", &buttonEvent::QWCdestroy)
      .method("HUAclick", &buttonEvent::HUAclick)
      .method("resetHua", &buttonEvent::resetHua)
      .method("wuyaClick", &buttonEvent::wuyaClick)
      .method("daidaiClick", &buttonEvent::daidaiClick)
      .method("huaCllick", &buttonEvent::huaCllick)
      .method("baoshiClick", &buttonEvent::baoshiClick);
}

}  // namespace pinyin
