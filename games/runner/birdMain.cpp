/*
 * Moves the bear to a tapped bird, then opens that bird's box and drops a prize matching the
 * answer. letterClick fills in the tap fields and sets paoStatus; after that each fixed step runs
 * pao() until the bear is close enough, which ends the run and calls openBox() once. openBox()
 * reads player's result and leaves the chosen prize in jiangpinTempGameObject, where
 * player::nextSense() finds it to put it away.
 */
#include "games/runner/birdMain.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Random.h"
#include "games/runner/player.h"

namespace pinyin::pingyin {

engine::Ref<birdMain> birdMain::instance;

engine::SceneObject* birdMain::jiangpin() const {
  if (engine::SceneObject* parent = object().parent()) return parent->find("jiangpin");
  engine::Scene* s = object().scene();
  return s ? s->findRoot("jiangpin") : nullptr;
}

void birdMain::start() {
  instance = this;
  if (!bear) {
    if (engine::SceneObject* parent = object().parent())
      bear = parent->find("player");
    else if (engine::Scene* s = object().scene())
      bear = s->findRoot("player");
  }
  // Clearing first keeps a repeated start from listing a prize twice. Names are stored instead of
  // objects, so openBox() looks the prize up again when it drops one.
  yesArr.clear();
  noArr.clear();
  if (engine::SceneObject* prizes = jiangpin())
    for (auto& c : prizes->children()) {
      if (c->name().compare(0, 3, "yes") == 0) yesArr.push_back(c->name());
      if (c->name().compare(0, 2, "no") == 0) noArr.push_back(c->name());
    }
}

void birdMain::onDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void birdMain::fixedUpdate() {
  if (!first && paoStatus) pao();
}

void birdMain::pao() {
  engine::SceneObject* b = bear.get();
  if (!b) return;
  engine::Animator* anim = b->getComponent<engine::Animator>();
  if (anim) {
    anim->setBool("idel", false);
    anim->setBool("pao", true);
  }
  engine::Vec3 p = b->transform().position();
  // m is halfway between the run's start and the tap. From 0 to 4 it is 2: below 2 the speed grows
  // by 0.001 a step up to about 0.2, and from 2 on it shrinks by the same amount.
  float x = p.x, t = tapPosition.x, s = bearInitPosition.x, m = (s + t) * 0.5f;
  float before = moveSpeed;
  bool fromRight = x > t;
  float gap = fromRight ? x - t : t - x;
  if (gap >= 0.2f) {
    bool firstHalf = fromRight ? x >= m : x < m;
    if (firstHalf && moveSpeed < 0.2f) moveSpeed += 0.001f;
    if (!firstHalf && moveSpeed > 0) moveSpeed -= 0.001f;
    // Never stall before arriving: the slowest step still moves.
    if (moveSpeed < 0.001f) moveSpeed = 0.001f;
    b->transform().setLocalEulerAngles({0, fromRight ? 0.f : 180.f, 0});
    p.x = fromRight ? x - moveSpeed : x + moveSpeed;
    b->transform().setPosition(p);
    if (anim && moveSpeed != before) anim->setSpeed(moveSpeed * 50.5f);
    return;
  }
  // The bear ends exactly 0.2 short of the tap on the side it came from, so a tap at 4 reached
  // from the left leaves it at 3.8.
  p.x = fromRight ? t + 0.2f : t - 0.2f;
  b->transform().setPosition(p);
  if (anim) {
    anim->setBool("pao", false);
    anim->setBool("ku", false);
    anim->setBool("idel", true);
    anim->setBool("xiao", false);
    anim->setSpeed(1);  // the laugh and cry play at their own pace
  }
  moveSpeed = 0;
  paoStatus = false;
  openBox();
}

void birdMain::openBox() {
  boxStatus = true;
  engine::SceneObject* bird = tapObj.get();
  if (engine::SceneObject* box = bird ? bird->find("box_anim") : nullptr)
    if (auto* a = box->getComponent<engine::Animator>()) {
      a->setBool("open", true);
      a->setBool("close", false);
    }
  auto* driver = player::instance.get();
  const auto& names = driver && driver->result ? yesArr : noArr;
  engine::SceneObject* prizes = jiangpin();
  if (names.empty() || !prizes) {
    // Nothing to drop: the landing follows directly.
    jiangpinTempGameObject = nullptr;
    if (driver && bear)
      if (auto* c = bear->getComponent<engine::Collider2D>()) driver->onCollisionEnter2D(*c);
    return;
  }
  const std::string& name = names[static_cast<size_t>(engine::Random::range(0, static_cast<int>(names.size())))];
  engine::SceneObject* prize = prizes->find(name);
  jiangpinTempGameObject = prize;
  if (!prize) return;
  prize->transform().setPosition({tapPosition.x, tapPosition.y, 0});
  prize->setActive(true);
  // player::nextSense() destroys the body and disables the box collider of a used prize, so a
  // prize drawn again needs both restored before it can fall and collide.
  auto* body = prize->getComponent<engine::Rigidbody2D>();
  if (!body) body = prize->addComponent<engine::Rigidbody2D>();
  body->drag = 20;
  if (auto* box = prize->getComponent<engine::BoxCollider2D>()) box->setEnabled(true);
}

}  // namespace pinyin::pingyin
