/*
 * Carries one shot from launch to its end. The balloon flies until it touches the elf's chosen
 * insect, stops there, and at the end of its animation passes the insect to the elf's caught() and
 * is destroyed. A shot that misses ends in update(), which also frees the elf to choose again.
 */
#include "lessons/initials/q/qiqiu.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "lessonkit/catching.h"
#include "lessons/initials/q/jingling.h"

namespace pinyin::shenmu::q19 {

namespace {
kit::PerScene perScene;
}

void qiqiu::start() {
  if (perScene.firstIn(object())) instance.reset();
  instance = this;
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
}

void qiqiu::update() {
  if (chongzi) return;
  engine::Vec3 p = transform().position();
  // Both coordinates must stay inside the limit: (13, -13) flies on, (14, 0) is gone.
  if (std::abs(p.x) < kLost && std::abs(p.y) < kLost) return;
  // Gone past everything: the elf may take another insect.
  if (auto* elf = jingling::instance.get()) elf->chongzi.reset();
  world().destroy(&object());
}

void qiqiu::onTriggerEnter2D(engine::Collider2D& other) {
  auto* elf = jingling::instance.get();
  if (chongzi || !elf || &other.object() != elf->chongzi.get()) return;
  chongzi = &other.object();
  if (auto* a = anim.get()) a->setTrigger("dianji");
  if (auto* body = object().getComponent<engine::Rigidbody2D>()) {
    body->setVelocity({0, 0});
    body->setEnabled(false);
  }
  if (auto* a = Audio.get()) a->play();
}

void qiqiu::changeAnimator() {
  kit::starAndCount();
  if (auto* elf = jingling::instance.get()) elf->caught(chongzi.get());
  world().destroy(&object());
}

}  // namespace pinyin::shenmu::q19
