#pragma once
// Lesson "a": the controller on the lesson object. Its children are the steps, shown one at a
// time; its audio player speaks all narration; it keeps the lesson's counters and answers the
// read-aloud check.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "lessons/vowels/VowelLesson.h"

namespace pinyin::pinyinIndex::danyunmu::a {

using vowels::ClipPtr;

class main : public engine::Component {
 public:
  static inline engine::Ref<main> instance;

  std::vector<engine::Ref<engine::SceneObject>> scenseList;
  int thisStep = 1;
  engine::Ref<engine::SceneObject> audioComp;
  int speakTime = 0;
  int tapTime = 0;
  int time = 0;
  bool recorderIsChange = false;
  bool recorderIsStop = false;
  std::vector<ClipPtr> touchComp;

  ClipPtr pinyin_a_line, pinyin_a_line2, pinyin_danyunmu_a_zhi_shandong, pinyin_danyunmu_a_zhi_fei,
      pinyin_danyunmu_a_zhi_speak, yashui_what_Variant, pinyin_shendiao, py_huayihua, py_huayihua_1, py_huayihua_2,
      py_huayihua_3, py_huayihua_4, danyunmu, py_4xian3ge, py_danyunmu_a_bihua, py_danyunmu_a_bihua1,
      py_danyunmu_a_bihua2, py_danyunmu_a_bihua1x, py_danyunmu_a_bihua2x, py_mofashi_a_gohome, py_mofashi_a_gohome_drop,
      mofashi_tuo_a, sm_b_red_xuanzheyanliao, goodgame;
  ClipPtr mcir__good, micro_no;
  std::shared_ptr<engine::Sprite> videoPlaySprite, videoPauseSprite;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void nextScense();
  void playAudios(std::vector<ClipPtr> clips);
  void playAudio(engine::AssetPtr clip);
  void stopAudios();
  void microStar();
  void microStop();
  void voiceChangeCallback(std::string report);
  void voiceCompleteCallback();
  void openNextScense();
  void hideAllScense();

  // An interaction or a spoken answer: the lesson's own counters, mirrored into the lesson kit's
  // counters so every star screen of the scene shows the same numbers.
  void addTap();
  void addSpeak();
  // Runs fn after seconds, unless the lesson has moved to another step meanwhile.
  void onThisStepAfter(double seconds, std::function<void()> fn);
  engine::AudioSource& player();

 private:
  engine::RoutineHandle narration_;
};

}  // namespace pinyin::pinyinIndex::danyunmu::a
