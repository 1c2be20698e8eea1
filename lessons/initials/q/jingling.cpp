/*
 * Runs one catch at a time. choose() stores the tapped insect in chongzi and triggers the elf's
 * animation, whose event changeAnimation() launches a copy of the balloon model; the balloon
 * reports back through caught(), and update() drives the fall. While chongzi is set further taps
 * are refused. A separate routine waits for chongziAll to empty, then moves the lesson on.
 */
#include "lessons/initials/q/jingling.h"

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"

namespace pinyin::shenmu::q19 {

namespace {
kit::PerScene perScene;
}

void jingling::start() {
  if (perScene.firstIn(object())) instance.reset();
  instance = this;
  if (!anim) anim = object().getComponent<engine::Animator>();
  if (!Audio) Audio = object().getComponent<engine::AudioSource>();
  startRoutine(waitForEnd());
}

void jingling::update() {
  // Insect and name are read before fall.update(), because that call can end the fall and the log
  // line still needs the name.
  engine::SceneObject* falling = fall.chongzi.get();
  std::string name = falling ? falling->name() : std::string();
  fall.update(world().time().deltaTime());
  if (falling && !fall.falling()) engine::Log::info("虫子掉走了：" + name);
}

bool jingling::choose(engine::SceneObject* insect) {
  if (!insect || insect->markedForDestroy() || chongzi.get()) return false;
  chongzi = insect;
  if (auto* a = anim.get()) a->setTrigger("dianji");
  return true;
}

jingling::Shot jingling::aim(engine::Vec2 from, engine::Vec2 to) {
  engine::Vec2 d = to - from;
  float len = d.length();
  // Coinciding points have length 0 and no direction, so straight up stands in. From (0, 0) to (3,
  // 4) the length is 5 and the unit (0.6, 0.8).
  engine::Vec2 unit = len > 0 ? d * (1 / len) : engine::Vec2{0, 1};
  return {engine::signedAngle({0, 1}, unit), unit};
}

void jingling::changeAnimation() {
  engine::SceneObject* insect = chongzi.get();
  engine::SceneObject* model = qiqiu.get();
  if (!insect || !model) return;
  engine::Vec3 at = transform().position() + kBalloonOffset;
  engine::Vec3 target = insect->transform().position();
  Shot shot = aim({at.x, at.y}, {target.x, target.y});
  engine::SceneObject* balloon = world().instantiate(*model, object().parent());
  balloon->transform().setPosition(at);
  balloon->transform().setLocalEulerAngles({0, 0, shot.angle});
  balloon->setActive(true);
  if (auto* body = balloon->getComponent<engine::Rigidbody2D>()) body->addForce(shot.direction * kForce);
  if (auto* a = Audio.get()) a->play();
}

void jingling::caught(engine::SceneObject* insect) {
  if (insect != chongzi.get() || !fall.take(insect)) return;
  engine::Log::info("捕捉到虫子：" + insect->name());
}

engine::Routine jingling::waitForEnd() {
  co_await engine::until([this] { return kit::containerEmpty(chongziAll.get()); });
  co_await engine::seconds(2);
  kit::moveOn(FgameObject.get(), TgameObject.get());
}

}  // namespace pinyin::shenmu::q19
