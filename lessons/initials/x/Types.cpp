/*
 * Registers lesson x's choice component with three references; start() looks up xigua and chang by
 * name when they are left empty.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/x/chooseX.h"

namespace pinyin::shenmu::x20 {

// Registers lesson x's game under "pinyin.shenmu.x20".
void registerTypes(engine::TypeRegistry& r) {
  r.add<chooseX>("pinyin.shenmu.x20.chooseX")
      .field("PlayableDirector", &chooseX::PlayableDirector)
      .field("xigua", &chooseX::xigua)
      .field("chang", &chooseX::chang);
}

}  // namespace pinyin::shenmu::x20
