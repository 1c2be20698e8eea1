/*
 * Registers lesson w's draggable component, so that its two references can be filled and
 * startTuoDong() called by name.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/w/hp.h"

namespace pinyin::shenmu::w29 {

// Registers lesson w's game under "pinyin.shenmu.w29".
void registerTypes(engine::TypeRegistry& r) {
  r.add<hp>("pinyin.shenmu.w29.hp")
      .field("luzi", &hp::luzi)
      .field("PlayableDirector", &hp::PlayableDirector)
      .method("startTuoDong", &hp::startTuoDong);
}

}  // namespace pinyin::shenmu::w29
