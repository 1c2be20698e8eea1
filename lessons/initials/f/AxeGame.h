#pragma once
// Lesson f's axe game: the child drags the axe into the insects; each one hit falls away. The
// step moves on once the insect container is empty.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catching.h"

namespace pinyin::pindu::shenmu::f10 {

// The axe: pressed it lifts ("move"), dragged it follows the finger keeping its grab offset,
// released it goes home; touching anything it swings back ("back") and its animation's end calls
// Back(), which sends it home ready again.
class sm_f_futou : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> chongzi_All;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> Audio;
  engine::Vec3 Ps;
  bool Dianji = true;
  bool move = true;
  bool Dry = false;

  void start() override;
  void update() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUpAsButton() override;
  void onTriggerEnter2D(engine::Collider2D&) override { hit(); }
  void onCollisionEnter2D(engine::Collider2D&) override { hit(); }
  void Back();

 private:
  void hit();
  void goHome();
  kit::OffsetDrag drag_;
  bool movedOn_ = false;
};

// An insect: hit by the axe it drops its collider, gives a star and falls away for 3 s.
class sm_f_chongzi : public engine::Component {
 public:
  void start() override;
  void update() override { fall_.update(world().time().deltaTime()); }
  void onTriggerEnter2D(engine::Collider2D& other) override;
  void onCollisionEnter2D(engine::Collider2D& other) override { onTriggerEnter2D(other); }

 private:
  kit::FallingInsect fall_;
};

// The axe of the closing cheer: Enter() sends it to its idle swing.
class sm_f_pindu_futou : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  void Enter();
};

}  // namespace pinyin::pindu::shenmu::f10
