/*
 * Clears the three shared phase flags once per scene, guarded by scene_.firstIn().
 */
#include "lessons/initials/k/Timeline_way.h"

namespace pinyin::shenmu::k16 {

void Timeline_way::awake() {
  if (!scene_.firstIn(object())) return;
  BaoshiOn = false;
  TuoDong = false;
  LuziOn = false;
}

}  // namespace pinyin::shenmu::k16
