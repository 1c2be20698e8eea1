/*
 * Declares lesson "u" on top of the shared vowel classes. The lesson's own state is small: a retry
 * count for the microphone, a count of found letters and a clicked flag on each letter. The
 * writing and dragging steps only choose clips and endings, while their sequence stays in the base
 * classes.
 */
#pragma once
// Lesson "u": the controller, the animation events, the letters to find and the step scripts.
#include <string>

#include "lessons/vowels/VowelFamily.h"

namespace engine {
class TypeRegistry;
}

namespace pinyin::pinyinIndex::danyunmu::u {

class main : public vowels::familyMain {
 public:
  // Own pointer for this lesson, published only after the shared awake has finished.
  static inline engine::Ref<main> instance;
  void awake() override {
    familyMain::awake();
    instance = this;
  }
};

class anim : public engine::Component {
 public:
  // Counts microphone stops that led to another try. It is not reset in this class, so the tries
  // are counted over the component's lifetime.
  int microTime = 0;
  void openMicro();
  void microChange(std::string report);
  void microStop();
  void openNextScense();
  void scense01AnimaStop();
  void openGooodGame();
  void gohomeExchange();
};

// Find the letters: the letters are the children of "dym_u_BG/uList".
class u03Main : public engine::Component {
 public:
  // Lets a clicked letter reach the count without holding a reference to it.
  static inline engine::Ref<u03Main> instance;
  std::vector<engine::Ref<engine::SceneObject>> uList;
  // Compared with the size of uList, so it must rise by one per distinct letter.
  int tapTime = 0;
  void awake() override;
  void addTapTime();
};

class zmClick : public engine::Component {
 public:
  void onBtnClick();

 private:
  // Set by the first click and not cleared again by this class.
  bool clicked_ = false;
};

// Reads loudness reports as whole numbers only.
class microCallback : public vowels::microCallback {
 public:
  // Replaces the base reading of a report; an empty result means that the text held no usable
  // number.
  std::optional<float> level(const std::string& report) const override;
};
class videoControl : public vowels::videoControl {};
class nextBtn : public vowels::nextBtn {};
class goodgame : public vowels::goodgame {};

void registerTypes(engine::TypeRegistry& r);

}  // namespace pinyin::pinyinIndex::danyunmu::u

namespace pinyin::pinyinIndex::danyunmu::u::u05 {
class scense05Main : public vowels::writingStart {
 protected:
  // The clip name starts with "e" although this is lesson "u"; the same string stands in the
  // lesson's clip list.
  std::string clipName() const override { return "e_huayihua"; }
};
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }
  void shendiao2() { strokeDone(2); }
  void shendiao3() { strokeDone(3); }
  void shendiao4() { strokeDone(4); }

 protected:
  // Here the number sits in the middle: stroke 3 gives "dym_u_3huayihua".
  std::string clipFor(int k) const override { return "dym_u_" + std::to_string(k) + "huayihua"; }
};
}  // namespace pinyin::pinyinIndex::danyunmu::u::u05

namespace pinyin::pinyinIndex::danyunmu::u::u08 {
class scense08Main : public vowels::writingStart {};
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }
  void shendiao2() { strokeDone(2); }

 protected:
  // Uses the "v_bihua_" names, with strokes 1 and 2 only.
  std::string clipFor(int k) const override { return "v_bihua_" + std::to_string(k); }
  bool separateMarks() const override { return false; }
};
}  // namespace pinyin::pinyinIndex::danyunmu::u::u08

namespace pinyin::pinyinIndex::danyunmu::u::u09 {
class touchCallback : public vowels::dragLetter {
 protected:
  std::string askClip() const override { return "mofashi_tuo_u"; }
  void finish() override;
};
}  // namespace pinyin::pinyinIndex::danyunmu::u::u09
