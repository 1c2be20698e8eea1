/*
 * Plays out a drop and a roll between two objects. app::dianji() claims the ciwei through take(),
 * app::update() lowers the app to the ground, landed() picks the direction, and ciwei::update()
 * rolls to the recorded x and hides the app. The ciwei's dianji flag serves as the lock: it is
 * false from take() until the roll ends or a back() call, and presses are ignored meanwhile.
 */
#include "lessonkit/scene/app.h"

#include "engine/core/World.h"

namespace pinyin {

void ciwei::awake() { instance = this; }

void ciwei::start() {
  if (!anim) anim = object().getComponent<engine::Animator>();
}

void ciwei::take(engine::SceneObject& apple) {
  dianji = false;
  Ps = transform().localPosition();
  // Later compared with the ciwei's own local x, so both need to share one parent space.
  Ps_app = apple.transform().localPosition();
  appObj = &apple;
}

void ciwei::landed() {
  // An equal x counts as left, and the roll then ends on its first frame.
  direction = transform().localPosition().x < Ps_app.x ? "right" : "left";
  if (auto* a = anim.get()) {
    a->setBool(direction, true);
    a->setBool("idle", false);
    a->setTrigger("eat");
  }
  roll = true;
}

void ciwei::update() {
  if (!roll) return;
  float dt = world().time().deltaTime();
  bool right = direction == "right";
  auto& t = transform();
  engine::Vec3 p = t.localPosition();
  p.x += (right ? kRollSpeed : -kRollSpeed) * dt;
  t.setLocalPosition(p);
  t.setLocalRotation(t.localRotation() * engine::Quat::euler(0, 0, (right ? -kTurnSpeed : kTurnSpeed) * dt));
  if (right ? p.x < Ps_app.x : p.x > Ps_app.x) return;
  // At the apple: it is eaten.
  roll = false;
  t.setLocalRotation({});
  dianji = true;
  if (auto* a = anim.get()) a->setBool(direction, false);
  if (auto* apple = appObj.get()) apple->setActive(false);
}

void ciwei::back() {
  if (auto* a = anim.get()) {
    if (!direction.empty()) a->setBool(direction, true);
    a->setBool("idle", false);
  }
  roll = false;
  dianji = true;
  transform().setLocalRotation({});
}

void app::start() { Ps = transform().localPosition(); }

void app::dianji() {
  ciwei* hedgehog = ciwei::instance.get();
  if (!hedgehog || !hedgehog->dianji) return;
  hedgehog->take(object());
  down = true;
}

void app::update() {
  if (!down) return;
  fall -= kFallSpeed * world().time().deltaTime();
  engine::Vec3 p = transform().localPosition();
  transform().setLocalPosition({p.x, fall, p.z});
  if (fall >= kGround) return;
  down = false;
  fall = Ps.y;
  if (auto* hedgehog = ciwei::instance.get()) hedgehog->landed();
}

void app::back() {
  down = false;
  transform().setLocalPosition(Ps);
  fall = Ps.y;
  // Eating hid the object, so it has to be shown again.
  object().setActive(true);
  if (auto* hedgehog = ciwei::instance.get()) hedgehog->dianji = true;
}

}  // namespace pinyin
