#pragma once
// Lesson k's read-aloud: asks the read-aloud check as soon as it shows; a pass ("Go") counts a
// spoken answer and praises, a fail ("No") says try again; either way the lesson moves on once
// the praise or the try-again has played.
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pinyin::shenmu::k16 {

class SoundRecording : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;

  void start() override;
  void Go();
  void No();

 private:
  void answered(engine::SceneObject* feedback);
  engine::Routine moveOnAfter(double seconds);
  bool answered_ = false;
};

}  // namespace pinyin::shenmu::k16
