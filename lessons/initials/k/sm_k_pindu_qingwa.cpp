/*
 * Fires the "idle" trigger on the object's own animator, if it has one.
 */
#include "lessons/initials/k/sm_k_pindu_qingwa.h"

#include "engine/anim/Animator.h"

namespace pinyin::shenmu::k16 {

void sm_k_pindu_qingwa::Enter() {
  if (auto* a = object().getComponent<engine::Animator>()) a->setTrigger("idle");
}

}  // namespace pinyin::shenmu::k16
