#pragma once
// The read-aloud check: listens through the host recorder for a fixed window, judges loudness
// only, and answers the asker by message. One persistent panel for the whole run.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class microContrl : public engine::Component {
 public:
  static inline engine::Ref<microContrl> instance;
  static inline engine::Ref<engine::SceneObject> g;
  static inline std::string fnName;
  static inline std::string completFnName;

  engine::Ref<engine::SceneObject> changeCallbackObj;
  std::string changeCallbackFnName;
  std::string completeCallbackFnName;
  float valMine = 35;
  int voiceReturnValue = 60;
  int Micro_num = 0;
  bool voiceIsReturn = false;
  float waitForSecond = 5;
  bool isRecording = false;
  std::string Val;
  // The loudest report of the window (the reports the count sees, since the last stop), as
  // received: the pass answer carries it, so a window that ends in silence still passes loud.
  std::string loudestVal;
  engine::RoutineHandle recorder;
  engine::RoutineHandle _close;
  int microTipNum = 0;
  std::string audioPath_yes = "framwork/Micro/micro_yes";
  std::string audioPath_no = "framwork/Micro/micro_no";
  std::vector<std::shared_ptr<engine::AudioClip>> audioClips_yes, audioClips_no;
  engine::Ref<engine::SceneObject> Micro_yes, Micro_no, Tip, nextObject, Mkf, map;
  // "refused": shown after a refused permission while an asker waits; its button goes on.
  engine::Ref<engine::SceneObject> refused;
  engine::Ref<engine::Image> jindutiao;

  void start() override;
  void onEnable() override;
  // The permission tips belong to the step that asked: they go when its asker is hidden or gone.
  void update() override;

  void starRecoder(engine::SceneObject* asker, const std::string& pass, const std::string& fail);
  void starRecoder(engine::SceneObject* asker, const std::string& pass, const std::string& fail, float seconds);
  void TostarRecoder();
  void AndroidControlTip();
  void voiceChange(std::string report);
  void stopRecorder();
  void next();
  void voiceCallback();
  void voiceComplete();
  void openMicro_yes();
  void openMicro_no();
  void controlTip(bool show);
  // The way on after a refused permission: the waiting asker gets its fail answer.
  void skipMicro();
  void openMicro();
  void closeMicro();
  void StartClose();
  void StopClose();

 private:
  engine::Routine countdown();
  engine::Routine Close();
  engine::Routine hideAfter(engine::Ref<engine::SceneObject> obj, double seconds);
  void clearRecording();
  // Hides "Tip" and "refused" and forgets whose they were.
  void hideTips();
  void attachCanvas();
  engine::Image* meter() const;
  // Puts the meter's animation ("map") at a normalized time: the frame of its clip there.
  void showLevel(double normalizedTime);
  void playFeedback(engine::SceneObject* obj, const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                    const char* what);
  // The asker waiting when a refusal showed a tip; the tips are its step's.
  engine::Ref<engine::SceneObject> tipOwner_;
  bool tipOwned_ = false;
};

}  // namespace pinyin
