#pragma once
// Lesson "a": methods the lesson's animations call by name at their events. Each plays a clip
// through the lesson's narration or shows and hides objects near the animated one.
#include <string>

#include "engine/core/SceneObject.h"

namespace pinyin::pinyinIndex::danyunmu::a {

class animContr : public engine::Component {
 public:
  void a01();
  void a03();
  void pinyin_danyunmu_a_zhi_shandong();
  void pinyin_danyunmu_a_zhi_fei();
  void pinyin_danyunmu_a_zhi_speak();
  void setAshow();
  void speakA();
  void yashui_what_Variant();
  void yashuiSpeak();
  void openVaeiant();
  void pinyin_shendiao();
  void py_huayihua_1();
  void py_huayihua_2();
  void py_huayihua_3();
  void py_huayihua_4();
  void pinyin_danyunmu_a_bihua_BG();
  void py_danyunmu_a_fei();
  void py_4xian3ge();
  void py_danyunmu_a_bihua();
  void py_danyunmu_a_bihua1_show();
  void py_danyunmu_a_bihua1();
  void py_danyunmu_a_bihua2_show();
  void py_danyunmu_a_bihua2();
  void py_danyunmu_a_bihua1x();
  void py_danyunmu_a_bihua2x();
  void py_mofashi_a_gohome1();
  void py_mofashi_a_gohome();
  void py_mofashi_a_gohome_drop();
  void openMicro();
  void closeBaiduVoice();
  void openNextScense();
  void openBiHua();
  void hideTipGirl();
  void nextClassTip();
  void nextClassCanvas();

  // The sound "a" of the built-in letter sounds.
  static constexpr const char* kSoundA = "pinyin_data/1danyunmu/1a";

 private:
  void showSibling(const std::string& name, bool show);
  void playSoundA();
};

}  // namespace pinyin::pinyinIndex::danyunmu::a
