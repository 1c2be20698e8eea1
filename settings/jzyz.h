#pragma once
// The parental gates: a product of two one-digit numbers and six numbered answer buttons. The
// settings gate covers the settings centre, the time-out gate the time-out panel.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pinyin {

// count distinct integers from minNum to maxNum (both included), in draw order; empty (and
// logged) when the range holds fewer than count.
std::vector<int> GetRandomArray(int count, int minNum, int maxNum);

// A question holder: on its object the labels "left", "right" and "value"; numberListObj holds
// the answer buttons "number1" ... "number6", each showing its number in its child "Text".
class gateQuestion : public engine::Component {
 public:
  std::vector<int> numberList;
  engine::Ref<engine::SceneObject> numberListObj;

  void start() override;
  void createNumber();
  void renderNumber();
  void setValue(int index);
  // Answer with the button numbered number (1 to 6).
  void answer(int number);
  int left() const { return left_; }
  int right() const { return right_; }

  // A button's number: its name from the seventh character on; 0 when there is none.
  static int buttonNumber(const engine::SceneObject& button);

 protected:
  virtual void passed() = 0;

 private:
  int left_ = 0, right_ = 0;
};

class controlNum : public gateQuestion {
 public:
  static inline engine::Ref<controlNum> instance;
  void start() override;

 protected:
  void passed() override;
};

class timeControlNum : public gateQuestion {
 public:
  static inline engine::Ref<timeControlNum> instance;
  void start() override;

 protected:
  void passed() override;
};

class numberButton : public engine::Component {
 public:
  void numberButtonClick();
};

class timeNumberButton : public engine::Component {
 public:
  void numberButtonClick();
};

// The settings gate box: backMask is the dimming layer "hei" beside it, settingObj its parent.
class jzyz : public engine::Component {
 public:
  static inline engine::Ref<jzyz> instance;
  engine::Ref<engine::SceneObject> jzyzCloseObj;
  engine::Ref<engine::SceneObject> backMask;
  engine::Ref<engine::SceneObject> settingObj;

  void start() override;
  void pass();
  void closeJzyzBox();
};

class timeJzyz : public engine::Component {
 public:
  static inline engine::Ref<timeJzyz> instance;
  engine::Ref<engine::SceneObject> jzyzCloseObj;

  void start() override;
  void pass();
  void closeJzyzBox();
};

// The settings gate's close button.
class close : public engine::Component {
 public:
  void btnClick();
};

}  // namespace pinyin
