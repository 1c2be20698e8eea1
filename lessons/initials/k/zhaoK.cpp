/*
 * Counts time down only while Timeline_::Stop_key is set, then shows gameObjectK. Clearing the key
 * pauses the count without resetting it.
 */
#include "lessons/initials/k/zhaoK.h"

#include "engine/core/World.h"
#include "lessonkit/LessonSteps.h"

namespace pinyin::shenmu::k16 {

void zhaoK::start() {
  if (auto* k = gameObjectK.get()) k->setActive(false);
}

void zhaoK::update() {
  if (!Timeline_::Stop_key) return;
  time -= world().time().deltaTime();
  if (time > 0) return;
  if (auto* k = gameObjectK.get()) k->setActive(true);
  time = kAgain;
}

}  // namespace pinyin::shenmu::k16
