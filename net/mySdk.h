#pragma once
// The bridge to the platform host: sign-in, recorder, toasts, permissions, installs.
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class mySdk : public engine::Component {
 public:
  static inline engine::Ref<mySdk> instance;

  void start() override;

  void login(int kind);
  void voiceStart(engine::SceneObject* g);
  void voicePause();
  void showAndroidToast(std::string text);
  void initPermission(int n);
  void HWupdateApp();
  void installApk(std::string path);
  void ouApp();

  // Host messages.
  void voiceCallback(std::string level);

  bool hasHost() const { return jo_; }
  engine::SceneObject* voiceReceiver() const { return voiceReceiver_.get(); }

 private:
  bool callHost(const std::string& method, const std::vector<std::string>& args = {});
  bool jo_ = false;
  engine::Ref<engine::SceneObject> voiceReceiver_;
};

}  // namespace pinyin
