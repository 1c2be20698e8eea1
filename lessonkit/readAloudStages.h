#pragma once
// The three-stage read-aloud bar: every answer of the read-aloud check, passed or failed, sets the
// mask moving one third of the way from where it started to the bar's end ("JinDuTiao"). The mask
// moves one unit a second while the check's praise and try-again are hidden (and its recording
// panel, when the lesson says so). A lesson's class sets only when it answers and what a stage's
// end does.
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace pinyin::kit {

enum class Jindu { zero = 0, one = 1, two = 2, three = 3 };

class ReadAloudStages : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Mask;
  engine::Ref<engine::SceneObject> JinDuTiao;
  engine::Vec3 Ps_Mask;
  float Distance = 0;  // the gap JinDuTiao x - Mask x at the start
  float distance = 0;  // the gap left
  bool go = false;     // the mask is moving
  Jindu jindu = Jindu::zero;

  void start() override { setUp(); }
  void update() override;

  // Records where the mask starts and the whole gap.
  void setUp();
  // An answer: a pass is praised (a star) and counted as an interaction and a spoken answer, a
  // fail gets the try-again; either way the mask moves on (the first answer opens stage one).
  void answer(bool passed);
  // The praise and try-again are hidden, and the recording panel too when panelToo.
  static bool feedbackHidden(bool panelToo);

 protected:
  // Whether the recording panel holds the mask back at the current stage.
  virtual bool waitsForPanel() const { return true; }
  // A stage has ended (the mask stopped): ended is the stage that ran.
  virtual void stageEnded(Jindu ended) { (void)ended; }
};

// The bar's scene fields on a class built on ReadAloudStages.
template <typename T>
void readAloudFields(engine::TypeBuilder<T>& b) {
  b.template field<engine::Ref<engine::SceneObject>>("Mask", &T::Mask)
      .template field<engine::Ref<engine::SceneObject>>("JinDuTiao", &T::JinDuTiao);
}

}  // namespace pinyin::kit
