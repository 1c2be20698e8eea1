/*
 * Declares the types of lesson "o" as thin layers over the shared vowel classes. The base classes
 * carry the flow of writing, dragging and recording, and the overrides here supply clip names and
 * the ending of the drag step. Step scripts sit in a nested namespace for their step, which lets
 * two steps use the same class name.
 */
#pragma once
// Lesson "o": the controller, the animation events and the step scripts.
#include <string>

#include "lessons/vowels/VowelFamily.h"

namespace engine {
class TypeRegistry;
}

namespace pinyin::pinyinIndex::danyunmu::o {

class main : public vowels::familyMain {
 public:
  // Declared anew in this class, so lessons do not share one controller pointer. It is set after
  // the base awake has run, and a main that awakes later replaces the earlier one.
  static inline engine::Ref<main> instance;
  void awake() override {
    familyMain::awake();
    instance = this;
  }
};

class anim : public engine::Component {
 public:
  void micro_nilaiduyibiankaishiduba();
  void openMicro();
  void microChange(std::string report);
  void microStop();
  void openNextScense();
  void dym_o_huayihua();
  void scense01AnimaStop();
  void openGooodGame();
};

// The letter to press in the introduction: the animation around it goes on.
class oClick : public engine::Component {
 public:
  // A pointer press and a call by the registered name "pressed" run the same code.
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override { pressed(); }
  void pressed();
};

// These empty subclasses give the lesson distinct types, which registerTypes can register under
// its own prefix.
class microCallback : public vowels::microCallback {};
class videoControl : public vowels::videoControl {};
class nextBtn : public vowels::nextBtn {};
class goodgame : public vowels::goodgame {};
class o07main : public vowels::writingStart {};

void registerTypes(engine::TypeRegistry& r);

}  // namespace pinyin::pinyinIndex::danyunmu::o

namespace pinyin::pinyinIndex::danyunmu::o::o04 {
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }
  void shendiao2() { strokeDone(2); }
  void shendiao3() { strokeDone(3); }
  void shendiao4() { strokeDone(4); }

 protected:
  // Stroke 2 gives "o_2sheng".
  std::string clipFor(int k) const override { return "o_" + std::to_string(k) + "sheng"; }
};
}  // namespace pinyin::pinyinIndex::danyunmu::o::o04

namespace pinyin::pinyinIndex::danyunmu::o::o07 {
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shengdiao1() { strokeDone(1); }

 protected:
  // There is a single stroke here, so the number is ignored and the first clip of the o04 set is
  // used again.
  std::string clipFor(int) const override { return "o_1sheng"; }
};
}  // namespace pinyin::pinyinIndex::danyunmu::o::o07

namespace pinyin::pinyinIndex::danyunmu::o::o08 {
class touchCallback : public vowels::dragLetter {
 protected:
  std::string askClip() const override { return "mofashi_tuo_o"; }
  void finish() override;
};
}  // namespace pinyin::pinyinIndex::danyunmu::o::o08
