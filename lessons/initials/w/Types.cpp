#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"

namespace pinyin::shenmu::w29 {

// Registers lesson w's game under "pinyin.shenmu.w29".
void registerTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace pinyin::shenmu::w29
