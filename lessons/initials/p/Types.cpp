/*
 * Binds string names to the members of lesson p's one component, chuizi_chongzi.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/p/chuizi_chongzi.h"

namespace pinyin::shenmu::p08 {

// Registers lesson p's game under "pinyin.shenmu.p08".
void registerTypes(engine::TypeRegistry& r) {
  // move is both a starting setting and running state: a swing clears it and anmiBack() sets it
  // again, so anmiBack must stay reachable by name.
  r.add<chuizi_chongzi>("pinyin.shenmu.p08.chuizi_chongzi")
      .field("FgameObject", &chuizi_chongzi::FgameObject)
      .field("TgameObject", &chuizi_chongzi::TgameObject)
      .field("chongziAll", &chuizi_chongzi::chongziAll)
      .field("anim", &chuizi_chongzi::anim)
      .field("Audio", &chuizi_chongzi::Audio)
      .field("droptime", &chuizi_chongzi::droptime)
      .field("move", &chuizi_chongzi::move)
      .method("anmiBack", &chuizi_chongzi::anmiBack);
}

}  // namespace pinyin::shenmu::p08
