#pragma once
// The profile box of the settings centre: the stored name and avatar, refreshed from the server.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Text;
}

namespace pinyin {

class userrInfo : public engine::Component {
 public:
  engine::Ref<engine::Text> nickObj;         // "nickname/Text"
  engine::Ref<engine::SceneObject> headObj;  // "head"/first child/"head"
  std::shared_ptr<engine::Sprite> headUrl;   // the avatar of the tablet-store builds

  void start() override;
  void onEnable() override;

  void updateUserInfo();
  void getUserInfoByOpenid();

 private:
  engine::Routine refresh(std::string openid);
  bool started_ = false;
};

}  // namespace pinyin
