#pragma once
// The idle re-prompt of a step that waits for the child: shown while the step waits, it speaks
// the step's instruction again after idleSeconds without a press while nothing of the lesson
// sounds, at most `times` times per showing, and pulses the thing to touch as it speaks.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class idlePrompt : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> clip;  // the instruction
  engine::Ref<engine::SceneObject> pulse;   // the thing to touch (none: nothing pulses)
  float idleSeconds = 8;
  int times = 3;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  // Speaks the instruction and pulses now (also bound, for a step that asks at once).
  void sayAgain();
  int said() const { return said_; }

  static constexpr double kPulseSeconds = 1.5;  // three beats

 private:
  // No audio player of this object's scene sounds (the lesson's voices; not the music).
  bool sceneQuiet() const;
  void endPulse();

  double idle_ = 0;
  double sinceCheck_ = 0;
  bool quiet_ = false;
  int said_ = 0;
  double pulseLeft_ = 0;
  engine::Vec3 pulseScale_;
  engine::Ref<engine::SceneObject> pulsing_;
};

}  // namespace pinyin
