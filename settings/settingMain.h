#pragma once
// The settings centre: one persistent overlay behind the parental gate, with the user box, the
// sign-in and sign-out buttons, the web pages, the exit button and the control centre.
#include "engine/core/Component.h"

namespace pinyin {

class settingMain : public engine::Component {
 public:
  static inline engine::Ref<settingMain> instance;

  engine::Ref<engine::SceneObject> panel;  // "Panel"
  engine::Ref<engine::SceneObject> loginBtn;
  engine::Ref<engine::SceneObject> logoutBtn;
  engine::Ref<engine::SceneObject> settingReturn;
  engine::Ref<engine::SceneObject> backMask;
  engine::Ref<engine::SceneObject> jzyz;
  engine::Ref<engine::SceneObject> xuexi;
  engine::Ref<engine::SceneObject> introduce;
  engine::Ref<engine::SceneObject> report;

  void start() override;
  void openSetting();
  void initSetting();
  void updateLoginStatus();
  void closeSetting();
  void toggleSettingUi(bool val);
  void controlIntroduce(bool val);
  void reportIntroduce(bool val);
  void outApp();
  void ConnectUrlPrivacy();
  void ConnectUrlUser();
  bool isOpen() const;
};

// The settings button present in scenes.
class openSettingUi : public engine::Component {
 public:
  void openSettingUI();
};

}  // namespace pinyin
