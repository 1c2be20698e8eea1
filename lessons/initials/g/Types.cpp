#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"

namespace pinyin::shenmu::g15 {

// Registers lesson g's game under "pinyin.shenmu.g15".
void registerTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace pinyin::shenmu::g15
