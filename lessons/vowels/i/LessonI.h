#pragma once
// Lesson "i": the controller, the animation events, the clothes games, the letters to tap and
// the step scripts.
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/physics/ColliderMouse.h"
#include "lessons/vowels/VowelFamily.h"

namespace engine {
class TypeRegistry;
}

namespace pinyin::pinyinIndex::danyunmu::i {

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
  void dym_i_nilaiduyidu();
  void openMicro();
  void voiceChange(std::string report);
  void voiceStop();
  void openNextScense();
  void dym_i_yifu_xuanze();
  void dym_i_wuya_xuanze();
  void scense01AnimaStop();
  void openGooodGame();

 private:
  void afterChoice(const std::string& clipName);
};

// The clothes to choose: its animation waits until the right garment is chosen.
class i02Main : public engine::Component {
 public:
  static inline engine::Ref<i02Main> instance;
  bool clothIsSelect = false;
  void awake() override { instance = this; }
  void start() override;
};

// The letters to tap: shown when the animation stops; four taps move on.
class I03Main : public engine::Component {
 public:
  static inline engine::Ref<I03Main> instance;
  std::vector<engine::Ref<engine::SceneObject>> IList;
  bool isClick = false;
  int tapTime = 0;
  void awake() override { instance = this; }
  void animStop();
  // Moves the lesson on once more than three letters are tapped (at most once).
  void check();

 private:
  bool advanced_ = false;
};

class iClick : public engine::Component {
 public:
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override { pressed(); }
  void pressed();

 private:
  bool tapped_ = false;
};

class microCallback : public vowels::microCallback {
 protected:
  bool startsRecorderAtOnce() const override { return false; }
};
class videoControl : public vowels::videoControl {};
class nextBtn : public vowels::nextBtn {};
class goodgame : public vowels::goodgame {};
class scense05Main : public vowels::writingStart {
 protected:
  std::string clipName() const override { return "dym_i_shengdiao_huayihua"; }
};
class i08main : public vowels::writingStart {};

void registerTypes(engine::TypeRegistry& r);

}  // namespace pinyin::pinyinIndex::danyunmu::i

namespace pinyin::pinyinIndex::danyunmu::i::i02 {
// The garments dragged into place on the clothes step.
class touchCallback : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> clothList;
  int hideNum = 0;
  void touchComp(int index);
};
}  // namespace pinyin::pinyinIndex::danyunmu::i::i02

namespace pinyin::pinyinIndex::danyunmu::i::i05 {
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }
  void shendiao2() { strokeDone(2); }
  void shendiao3() { strokeDone(3); }
  void shendiao4() { strokeDone(4); }

 protected:
  std::string clipFor(int k) const override { return "i_shengdiao" + std::to_string(k); }
};
}  // namespace pinyin::pinyinIndex::danyunmu::i::i05

namespace pinyin::pinyinIndex::danyunmu::i::i08 {
class bihuaCallBack : public vowels::bihuaSteps {
 public:
  void shendiao1() { strokeDone(1); }
  void shendiao2() { strokeDone(2); }

 protected:
  std::string clipFor(int k) const override { return "i_bihua_" + std::to_string(k); }
  Count countFor(int) const override { return Count::Speak; }
  bool separateMarks() const override { return false; }
};
class touchCallback : public vowels::dragLetter {
 protected:
  std::string askClip() const override { return "mofashi_tuo_i"; }
  void finish() override;
};
}  // namespace pinyin::pinyinIndex::danyunmu::i::i08

namespace pinyin::danyunmu::i04 {

// A garment: dragged after startTuoDong, snaps back when released, goes into the basket.
class yifu : public engine::Component, public engine::ColliderMouseHandler {
 public:
  bool TuoDong = false;
  engine::Vec3 Ps;
  engine::Vec3 Distance;
  int index = 0;
  void startTuoDong();
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUp() override;
  void onTriggerEnter2D(engine::Collider2D& other) override { met(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { met(other); }

 private:
  engine::Vec3 pointerWorld() const;
  void met(engine::Collider2D& other);
  bool done_ = false;
};

// The basket: its children show the garments put in; when all show, the timeline plays on.
class lanzi : public engine::Component {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;
  void start() override;
  void onTriggerEnter2D(engine::Collider2D&) override;
  void onCollisionEnter2D(engine::Collider2D& c) override { onTriggerEnter2D(c); }
};

// A letter hidden in the picture: pressing reveals it; when all show, the timeline plays on.
class i : public engine::Component {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;
  void start() override;
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override { pressed(); }
  void pressed();
};

}  // namespace pinyin::danyunmu::i04
