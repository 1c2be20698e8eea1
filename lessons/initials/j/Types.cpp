/*
 * Binds string names to the members of lesson j's two components, ji and chongzi.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/j/ji.h"

namespace pinyin::shenmu::j18 {

// Registers lesson j's game under "pinyin.shenmu.j18".
void registerTypes(engine::TypeRegistry& r) {
  r.add<ji>("pinyin.shenmu.j18.ji")
      .field("FgameObject", &ji::FgameObject)
      .field("TgameObject", &ji::TgameObject)
      .field("chongzi_All", &ji::chongzi_All)
      .field("anim", &ji::anim)
      .field("Audio", &ji::Audio)
      .field("droptime", &ji::droptime)
      .method("DestroyChongzi", &ji::DestroyChongzi);
  // The registered name is "ji" while the member is Ji; renaming the member must leave the string
  // as it is.
  r.add<chongzi>("pinyin.shenmu.j18.chongzi").field("ji", &chongzi::Ji);
}

}  // namespace pinyin::shenmu::j18
