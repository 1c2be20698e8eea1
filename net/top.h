#pragma once
// The leaderboard window of the settings centre's control centre.
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class top : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> closeObj;   // "Button_close" inside the window
  engine::Ref<engine::SceneObject> backMask;   // "hei" beside the window
  engine::Ref<engine::SceneObject> content;    // "list"/"Viewport"/"Content" inside the window
  engine::Ref<engine::SceneObject> signInTip;  // the line asking a guest to sign in

  void start() override;
  void closeTop();

 private:
  engine::Routine fill(std::string openid);
};

}  // namespace pinyin
