#pragma once
// Lesson "e": the controller, the animation events, the duck and letter of the introduction and
// the step scripts.
#include <string>

#include "lessons/vowels/VowelFamily.h"

namespace engine {
class TypeRegistry;
}

namespace pinyin::pinyinIndex::danyunmu::e {

class main : public vowels::familyMain {
 public:
  static inline engine::Ref<main> instance;
  void awake() override {
    familyMain::awake();
    instance = this;
  }
};

// The introduction step: the mascot, the duck and the letter, found by name under its object.
class scense02Main : public engine::Component {
 public:
  static inline engine::Ref<scense02Main> instance;
  engine::Ref<engine::SceneObject> duoduoStandObj, duckStopObj, duckPlayObj, duckTurnObj, duoduoExplObj, duckLineObj,
      zmEObj, zmEFlayObj, duckMoveObj;
  void awake() override;
  void duckPlay();
  void duckClick();
  void openDuckLine();
  void setEShow();
  void speakE();
  void duckMove();
};

class anim : public engine::Component {
 public:
  int time = 0;
  void openMicro();
  void voiceChange(std::string report);
  void voiceStop();
  void openNextScense();
  void openEPlay();
  void openLine();
  void setDuckshow() {}
  void duckMove();
  void setEShow();
  void mofashiFlyChange();
};

// On the playing duck: each drag event on it counts and turns the duck round.
class duckClick : public engine::Component {
 public:
  bool handlesPointer() const override { return true; }
  void onBeginDrag(const engine::PointerEvent&) override { dragged(); }
  void onDrag(const engine::PointerEvent&) override { dragged(); }
  // "摸一摸": a plain touch works as well as a rub.
  void onPointerClick(const engine::PointerEvent&) override { dragged(); }
  void dragged();
};

// The letter e: the first drag event on it stops its two animated children and lets it speak.
class eClick : public engine::Component {
 public:
  bool isClick = false;
  bool handlesPointer() const override { return true; }
  void onBeginDrag(const engine::PointerEvent&) override { dragged(); }
  void onDrag(const engine::PointerEvent&) override { dragged(); }
  // "摸一摸": a plain touch works as well as a rub.
  void onPointerClick(const engine::PointerEvent&) override { dragged(); }
  void dragged();
};

class microCallback : public vowels::microCallback {};
class videoControl : public vowels::videoControl {};
class nextBtn : public vowels::nextBtn {};
class goodgame : public vowels::goodgame {};
class scense04Main : public vowels::writingStart {
 protected:
  std::string clipName() const override { return "e_huayihua"; }
};

void registerTypes(engine::TypeRegistry& r);

}  // namespace pinyin::pinyinIndex::danyunmu::e

namespace pinyin::pinyinIndex::danyunmu::e::e04 {
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }
  void shendiao2() { strokeDone(2); }
  void shendiao3() { strokeDone(3); }
  void shendiao4() { strokeDone(4); }

 protected:
  std::string clipFor(int k) const override { return k == 1 ? "e_huayahua_e1" : "e_huayihua_e" + std::to_string(k); }
};
}  // namespace pinyin::pinyinIndex::danyunmu::e::e04

namespace pinyin::pinyinIndex::danyunmu::e::e07 {
class scense07Main : public vowels::writingStart {
 protected:
  std::string clipName() const override { return "e_huayihua"; }
};
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }

 protected:
  std::string clipFor(int) const override { return "e_huayahua_e1"; }
};
}  // namespace pinyin::pinyinIndex::danyunmu::e::e07

namespace pinyin::pinyinIndex::danyunmu::e::e08 {
class touchCallback : public vowels::dragLetter {
 protected:
  std::string askClip() const override { return "mofashi_tuo_e"; }
  void finish() override;
};
}  // namespace pinyin::pinyinIndex::danyunmu::e::e08
