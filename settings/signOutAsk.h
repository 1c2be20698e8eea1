#pragma once
// The question before signing out: whether the learning figures kept on this device go too. The
// choice "clear" starts off each time the question opens, so the figures are kept unless a parent
// turns it on. Confirming signs out through the "out" button's loginBtn.
#include "engine/core/Component.h"

namespace pinyin {

class signOutAsk : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> outButton;  // the sign-out button, "Panel/out"

  void openAsk();
  void cancelAsk();
  void confirmSignOut();
};

}  // namespace pinyin
