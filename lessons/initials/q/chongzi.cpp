#include "lessons/initials/q/chongzi.h"

#include "engine/anim/Animator.h"
#include "lessons/initials/q/jingling.h"

namespace pinyin::shenmu::q19 {

void chongzi::onMouseUpAsButton() {
  auto* elf = jingling::instance.get();
  if (!elf) return;
  // Taken or not, the tapped insect wriggles: the finger is always answered.
  if (auto* a = object().getComponent<engine::Animator>()) a->setTrigger("dianji");
  elf->choose(&object());
}

}  // namespace pinyin::shenmu::q19
