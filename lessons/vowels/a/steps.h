#pragma once
// Lesson "a": the scripts of its touch steps and its video step.
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace pinyin::pinyinIndex::danyunmu::a {

// The introduction step: finds its objects by name under its own object.
class scense02Main : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> yashui, line, shan, fei, yashui_speak, variant;
  void awake() override;
  void start() override;
};

// The letter to touch in the introduction: reacts when the pointer enters it.
class aClick : public engine::Component {
 public:
  bool handlesPointer() const override { return true; }
  void onPointerEnter(const engine::PointerEvent&) override;
  void onPointerDown(const engine::PointerEvent&) override;
  void touched();
};

// A paint bucket: its colour is the last part of its object name.
class tongClick : public engine::Component {
 public:
  void onTongClick();
};

// The bucket step: writing is allowed once the right bucket is chosen and its narration ends.
class scense04Main : public engine::Component {
 public:
  static inline engine::Ref<scense04Main> instance;
  void awake() override { instance = this; }
  void setDrawEnable();
  void setEnable();
};

// A skip control inside a step: pauses the step's video, if any, and moves the lesson on.
class nextBtn : public engine::Component {
 public:
  void onNext();
};

}  // namespace pinyin::pinyinIndex::danyunmu::a

namespace pinyin::pinyinIndex::danyunmu::a::video {

// The video step: plays its clip on the child "videoPlayer" and moves on after the last frame.
class videoController : public engine::Component {
 public:
  std::shared_ptr<engine::VideoClip> clip;
  engine::Ref<engine::VideoPlayer> player;
  void start() override;
  void update() override;
  void videoPause();
  void openControl();
  void openNextScense();

 private:
  bool ended_ = false;
};

}  // namespace pinyin::pinyinIndex::danyunmu::a::video
