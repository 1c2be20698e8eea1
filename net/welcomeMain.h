#pragma once
// The welcome scene: the agreement on first start, the sign-in state and the automatic entry.
#include "engine/core/Component.h"

namespace pinyin {

class welcomeMain : public engine::Component {
 public:
  static inline engine::Ref<welcomeMain> instance;

  engine::Ref<engine::SceneObject> useragPanel;
  engine::Ref<engine::SceneObject> wxBtn;
  engine::Ref<engine::SceneObject> playBtn;
  engine::Ref<engine::SceneObject> visitorBtn;

  void start() override;
  // The automatic entry, called by the update check when the app is current.
  void starPlay();

 private:
  engine::Routine autoEnter();
};

// The welcome scene's buttons.
class welcomeButtoms : public engine::Component {
 public:
  void starPlay(engine::SceneObject* obj);
  void userComfirm();
  void userCancel();
  void wxLoginBottonClick();
  void wxLogin();
  void openUser(engine::SceneObject* page);
  void closeUser(engine::SceneObject* page);
};

}  // namespace pinyin
