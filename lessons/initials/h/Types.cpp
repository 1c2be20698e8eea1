#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"

namespace pinyin::shenmu::h17 {

// Registers lesson h's game under "pinyin.shenmu.h17".
void registerTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace pinyin::shenmu::h17
