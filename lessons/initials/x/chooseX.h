#pragma once
// A choice of lesson x: pressed, it shows what lies under it; a collider at the point of its
// "xigua" makes it the right one.
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"

namespace engine {
class World;
}

namespace pinyin::shenmu::x20 {

class chooseX : public engine::Component, public engine::ColliderMouseHandler {
 public:
  bool dianji = true;
  engine::Ref<engine::Timeline> PlayableDirector;
  // The point tested; when the scene names none, the object "xigua" under the choice, else the
  // scene's.
  engine::Ref<engine::SceneObject> xigua;
  engine::Ref<engine::SceneObject> chang;  // who shakes the head at a wrong choice ("chang")
  engine::Ref<engine::AudioSource> Audio;

  static constexpr float kLength = 3;

  void start() override;
  void onMouseDown() override;
  void onMouseUp() override;

  // Whether a press is taken now: input on and the grandparent's voice quiet.
  bool accepts() const;
  // The test itself: a ray of no direction from the point, any collider holding it.
  static bool hitAt(engine::World& world, engine::Vec2 point);

 private:
  void right();
  void wrong();
  engine::Routine wrongFor(double seconds);
  void setXiguaSpeed(float speed);
  void setNo(bool no);
};

}  // namespace pinyin::shenmu::x20
