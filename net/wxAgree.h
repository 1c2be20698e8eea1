/*
 * Declares a component whose scene references are public while its request coroutines and
 * countdown handle stay private. The coroutines are started and tracked through engine routine
 * types, and countdown_ is the state that countingDown reads.
 */
#pragma once
// The login panel: WeChat, Huawei and phone sign-in behind the agreement toggle.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Toggle;
}

namespace pinyin {

class wxAgree : public engine::Component {
 public:
  static inline engine::Ref<wxAgree> instance;

  engine::Ref<engine::SceneObject> panel;  // the first child
  engine::Ref<engine::Toggle> userToogle;
  engine::Ref<engine::SceneObject> load;
  engine::Ref<engine::SceneObject> weixin;
  engine::Ref<engine::SceneObject> huawei;
  engine::Ref<engine::SceneObject> phoneLoginPanel;
  bool iscanGetPhoneCode = true;
  bool dianji = true;

  void awake() override;
  void start() override;

  void togglewxpayPanel(bool val);
  void CtrlWindow(engine::SceneObject* window);
  void ConnectUrlPrivacy();
  void ConnectUrlUser();
  void wxLogin();
  void hwLogin();
  void getPhoneCode();
  void phoneCodeOneKeyLogin();
  void changeCodeColor(bool enabled);

  void showLoad(bool shown);
  // Derived from the routine handle, so no separate flag has to be kept in step with the
  // countdown.
  bool countingDown() const { return !countdown_.done(); }

 private:
  bool agreed();
  void nudge();
  std::string typed(const char* field) const;
  engine::SceneObject* codeButton() const;
  engine::Routine closeGetPhoneCode();
  // The number is taken by value: a coroutine keeps its parameters in its own frame, so the text
  // outlives the caller's string across suspensions.
  engine::Routine requestCode(std::string number);
  engine::Routine postPhoneCodeLogin(std::string number, std::string code);
  engine::RoutineHandle countdown_;
};

}  // namespace pinyin
