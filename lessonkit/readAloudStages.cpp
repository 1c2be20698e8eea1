/*
 * Moves a mask in three equal legs, one for each answer. answer() shows the feedback and sets go;
 * update() waits until the feedback is hidden, shifts the mask each frame, and at the leg's end
 * clears go and calls stageEnded(). Between legs, jindu already names the next one.
 */
#include "lessonkit/readAloudStages.h"

#include <optional>

#include "engine/core/World.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/microContrl.h"

namespace pinyin::kit {

void ReadAloudStages::setUp() {
  if (!Mask || !JinDuTiao) return;
  Ps_Mask = Mask->transform().position();
  Distance = distance = JinDuTiao->transform().position().x - Ps_Mask.x;
}

bool ReadAloudStages::feedbackHidden(bool panelToo) {
  auto* mic = microContrl::instance.get();
  if (!mic) return true;
  auto shown = [](const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); };
  if (shown(mic->Micro_yes) || shown(mic->Micro_no)) return false;
  return !(panelToo && shown(mic->Mkf));
}

void ReadAloudStages::answer(bool passed) {
  auto* mic = microContrl::instance.get();
  if (passed) {
    if (mic) mic->openMicro_yes();
    if (auto* c = GoodGame::instance.get()) c->Add_hudong().Add_kaikou();
  } else if (mic) {
    mic->openMicro_no();
  }
  if (jindu == Jindu::zero) jindu = Jindu::one;
  go = true;
}

void ReadAloudStages::update() {
  if (!go || !Mask || !feedbackHidden(waitsForPanel())) return;
  float dt = world().time().deltaTime();
  engine::Transform& t = Mask->transform();
  engine::Vec3 p = t.position();
  t.setPosition({p.x + dt, p.y, p.z});
  distance -= dt;
  std::optional<Jindu> ended;
  // With Distance 9 the legs end once the gap is below 6, below 3 and below 0.
  if (jindu == Jindu::one && distance < Distance * 2 / 3) {
    ended = Jindu::one;
    jindu = Jindu::two;
  } else if (jindu == Jindu::two && distance < Distance / 3) {
    ended = Jindu::two;
    jindu = Jindu::three;
  } else if (jindu == Jindu::three && distance < 0) {
    ended = Jindu::three;
  }
  if (!ended) return;
  // Cleared before the hook, so that an answer() given inside stageEnded() can start the next leg.
  go = false;
  stageEnded(*ended);
}

}  // namespace pinyin::kit
