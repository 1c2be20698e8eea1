#pragma once
// The bridge to the platform host: sign-in, recorder, toasts, permissions, installs.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pinyin {

class mySdk : public engine::Component {
 public:
  static inline engine::Ref<mySdk> instance;

  void start() override;

  void login(int kind);
  // Opens the microphone for g. Level reports go to the object that opened it last among those
  // still holding it, and while nobody holds it to the last opener; the host recorder runs while
  // anyone holds it.
  void voiceStart(engine::SceneObject* g);
  // Ends every hold and pauses the host recorder.
  void voicePause();
  // Ends g's hold (a destroyed object's hold ends by itself); the recorder pauses once nobody holds it.
  void voiceRelease(engine::SceneObject* g);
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
  // Drops holders that are gone; true when someone still holds the microphone.
  bool pruneVoiceHolders();
  // Holders of the microphone, the one that opened it last at the back.
  std::vector<engine::Ref<engine::SceneObject>> voiceHolders_;
  engine::Ref<engine::SceneObject> lastOpener_;
};

}  // namespace pinyin
