/*
 * Opens and closes the shared tap gates and ends the step. Idlet() closes one meal: it restores
 * the idle animation, reopens StartChongzi and destroys what hangs on the tongue, then has
 * finishIfDone() look for remaining insects.
 */
#include "lessons/initials/k/sm_k_qingwa.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin::shenmu::k16 {

void sm_k_qingwa::awake() {
  if (scene_.firstIn(object())) {
    StartDianJi = false;
    StartChongzi = true;
  }
}

void sm_k_qingwa::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!FgameObject) FgameObject = object().parent();
}

void sm_k_qingwa::Startdianji() {
  StartDianJi = true;
  // With no insects there would be no meal to lead to this check.
  finishIfDone();
}

void sm_k_qingwa::Idlet(std::string chi) {
  if (auto* a = anim.get()) {
    a->setBool("idle", true);
    a->setBool(chi, false);
  }
  StartChongzi = true;
  if (auto* tongue = shetou.get())
    for (auto& eaten : tongue->children())
      if (!eaten->markedForDestroy()) {
        engine::Log::info("吃掉了" + eaten->name());
        world().destroy(eaten.get());
      }
  invokeLater(kCheckSeconds, [this] { finishIfDone(); });
}

void sm_k_qingwa::finishIfDone() {
  // Both Startdianji() and the delayed check arrive here, so done_ keeps the step from moving on
  // twice.
  if (done_ || !StartDianJi || !kit::containerEmpty(chongzi_All.get()) || !tongueEmpty()) return;
  done_ = true;
  StartDianJi = false;
  kit::moveOn(FgameObject.get(), TgameObject.get());
}

}  // namespace pinyin::shenmu::k16
