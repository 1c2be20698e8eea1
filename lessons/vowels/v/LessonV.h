#pragma once
// Lesson "ü": the controller, the animation events, the fish, the video waits and the step
// scripts.
#include <string>

#include "lessons/vowels/VowelFamily.h"

namespace engine {
class TypeRegistry;
}

namespace pinyin::pinyinIndex::danyunmu::v {

class main : public vowels::familyMain {
 public:
  static inline engine::Ref<main> instance;
  void awake() override {
    familyMain::awake();
    instance = this;
  }
};

class anim : public engine::Component {
 public:
  void openNextScense();
  void scense01AnimaStop();
  void openGooodGame();
  void openGoodGame();
  void gohomeExchange();
};

// A step that waits for the length of the video on "video/videoPlayer", then pauses it and
// advances.
class videoWait : public engine::Component {
 public:
  void start() override;

 private:
  engine::Routine waitVideo();
};

class microCallback : public vowels::microCallback {};
class videoControl : public vowels::videoControl {};
class nextBtn : public vowels::nextBtn {};

void registerTypes(engine::TypeRegistry& r);

}  // namespace pinyin::pinyinIndex::danyunmu::v

namespace pinyin::pinyinIndex::danyunmu::v::v02 {
// Catch the fish: a catch counts only while isClick is set, once per changeIsClick.
class scense02Main : public engine::Component {
 public:
  bool isClick = false;
  void changeIsClick() { isClick = true; }
  void fishClick();
};
}  // namespace pinyin::pinyinIndex::danyunmu::v::v02

namespace pinyin::pinyinIndex::danyunmu::v::v06 {
class scense06Main : public engine::Component {
 public:
  void stopVoice();
};
}  // namespace pinyin::pinyinIndex::danyunmu::v::v06

namespace pinyin::pinyinIndex::danyunmu::v::v10 {
class scense10Main : public vowels::writingStart {
 public:
  void setDrawEable() { setDrawEnable(); }

 protected:
  std::string clipName() const override { return "e_huayihua"; }
};
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shengdiao1() { strokeDone(1); }
  void shnegdiao2() { strokeDone(2); }
  void shnegdiao3() { strokeDone(3); }
  void shnegdiao4() { strokeDone(4); }

 protected:
  std::string clipFor(int k) const override { return "v_bihua_" + std::to_string(k); }
  Count countFor(int k) const override { return k == 1 ? Count::Tap : Count::None; }
  bool separateMarks() const override { return false; }
};
}  // namespace pinyin::pinyinIndex::danyunmu::v::v10

namespace pinyin::pinyinIndex::danyunmu::v::v11 {
class touchCallback : public vowels::dragLetter {
 public:
  void start() override;

 protected:
  std::string askClip() const override { return "mofashi_tuo_v"; }
  double waitSeconds() const override { return 2; }
  void arrived() override;
  void finish() override;
};
}  // namespace pinyin::pinyinIndex::danyunmu::v::v11
