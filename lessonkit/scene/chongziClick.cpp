/*
 * A tap arms the fall, update carries it out frame by frame, and both its end and onDisable return
 * to the state that accepts taps.
 */
#include "lessonkit/scene/chongziClick.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

engine::SceneObject* chongziClick::fallingChild() const { return object().child(object().childCount() >= 2 ? 1 : 0); }

void chongziClick::DianJi() {
  if (!dianji) return;
  dianji = false;
  if (auto* a = object().getComponent<engine::AudioSource>()) a->play();
  down = true;
  time = 0;
}

void chongziClick::update() {
  if (!down) return;
  engine::SceneObject* insect = fallingChild();
  float dt = world().time().deltaTime();
  if (insect) {
    auto& t = insect->transform();
    engine::Vec3 p = t.localPosition();
    t.setLocalPosition({p.x, p.y - kFallSpeed * dt, p.z});
    engine::Quat q = t.localRotation();
    // Changing z alone breaks the quaternion's unit length, so it is divided by its norm before it
    // is set.
    q.z -= kSpin * dt;
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 0) t.setLocalRotation({q.x / n, q.y / n, q.z / n, q.w / n});
  }
  if (object().childCount() >= 2)
    if (auto* picture = object().child(0)->getComponent<engine::Image>())
      picture->color.a = std::min(1.0f, picture->color.a + dt);
  time += dt;
  if (time < kFallSeconds) return;
  if (insect) insect->setActive(false);
  down = false;
  time = 0;
  dianji = true;
}

// Resets the tap state only; the insect's position and the picture's alpha stay as they are.
void chongziClick::onDisable() {
  down = false;
  time = 0;
  dianji = true;
}

}  // namespace pinyin
