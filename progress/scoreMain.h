#pragma once
// The lesson's score bar: flying stars land in it and its two-digit number goes up.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Template.h"

namespace pinyin {

class scoreMain : public engine::Component {
 public:
  static inline engine::Ref<scoreMain> instance;

  int scoreNum = 0;
  engine::Ref<engine::SceneObject> panelObj;
  engine::Ref<engine::SceneObject> xingSmall;
  engine::Ref<engine::SceneObject> xingLarge;
  engine::Ref<engine::SceneObject> L, R;
  std::shared_ptr<engine::Template> wjx;

  void start() override;
  engine::SceneObject* createXing();
  void addScore();
  void openScore(bool show);
  void playAudio(std::shared_ptr<engine::AudioClip> clip);
  void smallXingAnimPlay();
  // Stars created by createXing that have not reached the bar yet.
  int starsInFlight() const;

 private:
  std::vector<engine::Ref<engine::SceneObject>> stars_;
  void showDigit(engine::SceneObject* place, int digit);
  void redraw();
};

// A flying star: pops up, then flies to the bar's star, shrinking and turning.
class wjx : public engine::Component {
 public:
  float speedTime = 1;
  float speed2 = 0;
  float speed = 0.02f;
  float moveTime = 0;
  bool move = false;
  engine::Ref<engine::SceneObject> currentGameObj;

  void start() override;
  void update() override;
  void starMove() { move = true; }

 private:
  float startX_ = 0;
};

// Removes an effect once its animation has ended.
class mofashiCtrl : public engine::Component {
 public:
  void destroyMFS();
};

}  // namespace pinyin
