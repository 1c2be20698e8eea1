#pragma once
// The star screen at the end of a lesson, and its replay and back-to-map buttons.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class goodGameMain : public engine::Component {
 public:
  static inline engine::Ref<goodGameMain> instance;

  engine::Ref<engine::SceneObject> goodGamePanel;
  engine::Ref<engine::SceneObject> Text_xingxing, Text_kaikou, Text_hudong;
  std::shared_ptr<engine::AudioClip> starSound;

  void start() override;
  void toggleGoodGame(int xingNum, int speakTime, int hudongTime, const std::string& scName);
  void toggleGoodGame();
};

class scoreButtom : public engine::Component {
 public:
  std::string scenseName;
  void start() override;
  void rePlay();
  void loadNextScense(std::string name);
};

}  // namespace pinyin
