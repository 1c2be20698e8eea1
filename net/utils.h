#pragma once
// Shared utilities: picture download onto an image (and, with the content and sign-in parts,
// file and number helpers).
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class utils : public engine::Component {
 public:
  static inline engine::Ref<utils> instance;
  void start() override { instance = this; }

  // Starts DownSprite.
  void starDownLoadIamge(std::string url, engine::SceneObject* obj);
  // Downloads a picture and shows it on the image of obj; a failure leaves the image as it was.
  engine::Routine DownSprite(std::string url, engine::Ref<engine::SceneObject> obj);
};

}  // namespace pinyin
