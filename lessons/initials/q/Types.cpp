/*
 * Makes lesson q's three component types known to the type registry by string name, with the
 * fields and methods that can be reached by name. Members left out here, such as jingling's anim
 * and Audio, are looked up in start() instead.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/q/chongzi.h"
#include "lessons/initials/q/jingling.h"
#include "lessons/initials/q/qiqiu.h"

namespace pinyin::shenmu::q19 {

// Registers lesson q's game under "pinyin.shenmu.q19".
void registerTypes(engine::TypeRegistry& r) {
  const std::string g = "pinyin.shenmu.q19.";
  r.add<jingling>(g + "jingling")
      .field("FgameObject", &jingling::FgameObject)
      .field("TgameObject", &jingling::TgameObject)
      .field("chongziAll", &jingling::chongziAll)
      .field("qiqiu", &jingling::qiqiu)
      .method("changeAnimation", &jingling::changeAnimation);
  r.add<chongzi>(g + "chongzi");
  r.add<qiqiu>(g + "qiqiu").method("changeAnimator", &qiqiu::changeAnimator);
}

}  // namespace pinyin::shenmu::q19
