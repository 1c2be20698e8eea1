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
  // WeChat answer: the one-time code.
  void loginCallBack(std::string code);
  // Huawei answer: "identifier,name[,avatar URL]".
  void loginCallBackHW(std::string text);

  // Fetches one user record and completes the sign-in; a failure shows "授权登录失败".
  engine::Routine wxLoginGet(std::string url);
  // Registers a Huawei account, then fetches it as wxLoginGet does.
  engine::Routine huaweiUserInsertPost(std::string userid, std::string name, std::string url);

  bool hasHost() const { return jo_; }

 private:
  bool callHost(const std::string& method, const std::vector<std::string>& args = {});
  bool jo_ = false;
  engine::Ref<engine::SceneObject> voiceReceiver_;
};

}  // namespace pinyin
