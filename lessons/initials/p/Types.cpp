#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"

namespace pinyin::shenmu::p08 {

// Registers lesson p's game under "pinyin.shenmu.p08".
void registerTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace pinyin::shenmu::p08
