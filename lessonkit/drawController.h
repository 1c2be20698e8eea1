#pragma once
// Stroke-by-stroke writing: the finger scrubs each stroke's drawing animation forward along its
// guide points; reaching the end runs the stroke's completion handler. A stroke drawn by a line
// renderer whose state has no clip of its own reveals the covered share of its line (none before
// the finger starts, all of it once complete); a state with a clip shows the clip's frame instead.
// A stroke begun while writing is still locked (the step's instruction still speaking) is
// answered once per press: one log line and the voice "听完再写哦".
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"

namespace pinyin {

class drawController : public engine::Component {
 public:
  static inline engine::Ref<drawController> instance;

  bool enAbeldDraw = false;
  engine::Ref<engine::SceneObject> bihuaObj, posiObj, tipObj;
  int bihuaSum = 0;
  int currentBiHua = 1;
  bool bihuaComp = false;
  std::vector<engine::Ref<engine::SceneObject>> animaList, posiObjList, tipList;
  bool tipIsEmpty = true;  // true when hints are used
  std::vector<std::vector<float>> posiLis;
  int currentIndex = 0;
  engine::Vec2 currentObjPosition;
  bool enterStatus = false;
  bool overStatus = false;

  void start() override;
  void update() override;
  void nextBiHua();
  void hidePrevBihua();
  void playAnima(float value);
  void bihuaCompCall();
  void hideTips();
  void getPositionList();
  void getTipList();
  void getAnimaList();
  void setBiHuaSpeed();
  void setDrawEnable() { enAbeldDraw = true; }
  void setDrawDisable() { enAbeldDraw = false; }
  // A guide point touched while writing is locked: answers the press (once per press).
  void refuse();

  static constexpr const char* kWaitClip = "framwork/Micro/wait/tingwan";

 private:
  void restartStroke(int index);
  void revealStroke(int index);
  engine::Vec2 firstPointOf(int stroke) const;
  bool refused_ = false;  // this press was answered
};

// On every guide point: pointer events on its collider.
class drawOnclick : public engine::Component, public engine::ColliderMouseHandler {
 public:
  void onMouseDown() override;
  void onMouseUp() override;
  void onMouseExit() override;
  void onMouseOver() override;
};

}  // namespace pinyin
