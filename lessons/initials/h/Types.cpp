/*
 * Registers lesson h's single component, with the objects it works on, its animator and sound, and
 * two settings.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/h/qiang.h"

namespace pinyin::shenmu::h17 {

// Registers lesson h's game under "pinyin.shenmu.h17".
void registerTypes(engine::TypeRegistry& r) {
  // droptime and TuoDong are registered as fields, so their values can be set through the
  // registry; startTuoDong and DestroyChongzi are registered as methods.
  r.add<qiang>("pinyin.shenmu.h17.qiang")
      .field("FgameObject", &qiang::FgameObject)
      .field("TgameObject", &qiang::TgameObject)
      .field("chongzi_All", &qiang::chongzi_All)
      .field("anim", &qiang::anim)
      .field("Audio", &qiang::Audio)
      .field("droptime", &qiang::droptime)
      .field("TuoDong", &qiang::TuoDong)
      .method("startTuoDong", &qiang::startTuoDong)
      .method("DestroyChongzi", &qiang::DestroyChongzi);
}

}  // namespace pinyin::shenmu::h17
