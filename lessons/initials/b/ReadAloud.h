#pragma once
// Lesson b's read-aloud: three recording steps, one after another, share one three-stage bar.
// Each asks the read-aloud check when it starts and answers only at its own stage; the first two
// move on to the next recording shortly after their stage ends, the last plays the step's
// timeline on.
#include "engine/anim/Timeline.h"
#include "lessonkit/catching.h"
#include "lessonkit/readAloudStages.h"

namespace pinyin::shenmu::b07 {

class RecordingStep;

// The bar the three recordings share.
class jingling_Jingdu : public kit::ReadAloudStages {
 public:
  static inline engine::Ref<jingling_Jingdu> jingling;
  engine::Ref<RecordingStep> recording;  // the recording step asking now

  void start() override;
  void onDestroy() override;

  static inline kit::PerScene scene;

 protected:
  bool waitsForPanel() const override { return true; }
  void stageEnded(kit::Jindu ended) override;
};

// What the three recordings share: asking when they start, answering at their stage.
class RecordingStep : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::Timeline> PlayableDirector;

  void start() override;
  void Go() { answered(true); }
  void No() { answered(false); }
  // The bar stopped at the end of stage `ended`.
  void stageEnded(kit::Jindu ended);

 protected:
  virtual kit::Jindu stage() const = 0;  // the stage this recording answers at
  virtual bool last() const { return false; }

 private:
  void answered(bool passed);
};

class SoundRecording1 : public RecordingStep {
 public:
  void start() override;

 protected:
  kit::Jindu stage() const override { return kit::Jindu::zero; }
};

class SoundRecording2 : public RecordingStep {
 public:
  void start() override;

 protected:
  kit::Jindu stage() const override { return kit::Jindu::two; }
};

class SoundRecording3 : public RecordingStep {
 protected:
  kit::Jindu stage() const override { return kit::Jindu::three; }
  bool last() const override { return true; }
};

}  // namespace pinyin::shenmu::b07
