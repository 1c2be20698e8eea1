#pragma once
// Lesson f's read-aloud: three readings on one three-stage bar. The microphone button asks the
// read-aloud check; an answer counts while the step's timeline waits and no stage is running
// (stage one runs after the first answer); every stage's end plays the step's timeline on.
#include "engine/anim/Timeline.h"
#include "lessonkit/readAloudStages.h"

namespace pinyin::shenmu::f10 {

class SoundRecording : public kit::ReadAloudStages {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;

  // The microphone button: this object asks the check, answered by "Go" or "No".
  void Sound();
  void Go() { answered(true); }
  void No() { answered(false); }

 protected:
  bool waitsForPanel() const override { return jindu == kit::Jindu::one; }
  void stageEnded(kit::Jindu) override;

 private:
  void answered(bool passed);
};

}  // namespace pinyin::shenmu::f10
