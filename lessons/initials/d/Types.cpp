/*
 * Registers the tap component with its two step objects and two methods. DianJi is left out, so
 * StartOn is the registered way to enable taps.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/d/dianji.h"

namespace pinyin::shenmu::d11 {

// Registers lesson d's game under "pinyin.shenmu.d11".
void registerTypes(engine::TypeRegistry& registry) {
  registry.add<dianji>("pinyin.shenmu.d11.dianji")
      .field("FgameObject", &dianji::FgameObject)
      .field("TgameObject", &dianji::TgameObject)
      .method("StartOn", &dianji::StartOn)
      .method("tapped", &dianji::tapped);
}

}  // namespace pinyin::shenmu::d11
