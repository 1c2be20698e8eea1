#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"

namespace pinyin::shenmu::q19 {

// Registers lesson q's game under "pinyin.shenmu.q19".
void registerTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace pinyin::shenmu::q19
