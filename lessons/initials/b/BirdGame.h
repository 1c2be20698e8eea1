#pragma once
// Lesson b's bird game: the child taps an insect, the bird flies to it and brings it home. The
// game moves on once the insects are gone and the bird carries none.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::b07 {

class Niao : public engine::Component {
 public:
  static inline bool fei = false;                          // flying out to the insect
  static inline bool back = false;                         // flying home with it
  static inline engine::Ref<engine::SceneObject> chongzi;  // the insect chosen

  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> chongzi_All;
  engine::Ref<engine::Animator> anim;
  engine::Vec3 Ps;
  float speed = 7;  // units a second

  void start() override;
  void update() override;
  // Whether the bird takes a tap now: shown, not flying, carrying nothing.
  bool free() const;
  // Sets off towards the insect.
  void flyTo(engine::SceneObject& insect);
  // The chosen insect reached: the bird takes it and turns home.
  void take(engine::SceneObject& insect);

  static inline kit::PerScene scene;

 private:
  void arrive();
  bool movedOn_ = false;
};

// An insect: a tap sends the bird; meeting the bird it is carried off.
class ChongZi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  static inline bool Dianji = true;  // taps are taken
  engine::Ref<Niao> niao;

  void start() override;
  void onMouseUpAsButton() override;
  void onTriggerEnter2D(engine::Collider2D& other) override;
  void onCollisionEnter2D(engine::Collider2D& other) override { onTriggerEnter2D(other); }

  static inline kit::PerScene scene;
};

// The end of the bird game: GameObjectNext() moves on with a star.
class sm_b_Tong : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  void GameObjectNext();
};

}  // namespace pinyin::shenmu::b07
