/*
 * Makes an insect tappable and lets the tongue carry it off. tapped() closes the shared
 * StartChongzi gate, records this object's name in kMain and switches the frog's animation;
 * touched() then hangs the insect on the tongue if the recorded name is its own. The frog's
 * Idlet() later reopens the gate and destroys what the tongue holds.
 */
#include "lessons/initials/k/sm_k_chongzi.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "lessonkit/catching.h"
#include "lessons/initials/k/kMain.h"
#include "lessons/initials/k/sm_k_qingwa.h"

namespace pinyin::shenmu::k16 {

void sm_k_chongzi::start() {
  if (qingwa) return;
  // The frog of the step this insect belongs to.
  for (auto* o = object().parent(); o && !qingwa; o = o->parent())
    for (auto& c : o->children())
      if (auto* f = c->getComponent<sm_k_qingwa>()) {
        qingwa = f;
        // Leaves only the inner loop; the climb through the parents stops because qingwa is now
        // set.
        break;
      }
}

void sm_k_chongzi::tapped() {
  kMain* main = kMain::instance.get();
  engine::Log::info(main ? main->thisName : std::string());
  sm_k_qingwa* frog = qingwa.get();
  // DianJi belongs to this insect and is spent by one tap, while the two static gates are shared
  // by all insects.
  if (!main || !frog || !DianJi || !frog->tongueEmpty() || !sm_k_qingwa::StartDianJi || !sm_k_qingwa::StartChongzi)
    return;
  sm_k_qingwa::StartChongzi = false;
  DianJi = false;
  main->thisName = object().name();
  kit::starAndCount();
  if (auto* a = frog->anim.get()) {
    a->setBool("idle", false);
    a->setBool(chi, true);
  }
  if (auto* s = object().getComponent<engine::AudioSource>()) s->play();
}

void sm_k_chongzi::touched(engine::Collider2D& other) {
  sm_k_qingwa* frog = qingwa.get();
  kMain* main = kMain::instance.get();
  engine::SceneObject* tongue = frog ? frog->shetou.get() : nullptr;
  // The match is by object name, so insects that can be touched together need different names.
  if (!tongue || &other.object() != tongue || !main || main->thisName != object().name()) return;
  if (object().parent() == tongue) return;
  // The position is put back after the parent changes, so the insect stays where the tongue met
  // it.
  engine::Vec3 at = transform().position();
  object().setParent(tongue);
  transform().setPosition(at);
}

}  // namespace pinyin::shenmu::k16
