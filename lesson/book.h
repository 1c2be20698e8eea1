#pragma once
// A picture book: an open double page of images that turns one spread at a time, the turning
// page and its cover rotating about the spine while the next pages show underneath.
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class book : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  float turningTime = 1;
  int currentPages = 0;
  int maxPages = 0;
  bool isTurning = false;

  engine::Ref<engine::Image> leftBottomPage_Appear, leftTopCover_DisAppear, leftTopPage_DisAppear, leftNextCover,
      leftNextPage, leftPageShadow;
  engine::Ref<engine::Image> rightBottomPage_Appear, rightTopCover_DisAppear, rightTopPage_DisAppear, rightNextCover,
      rightNextPage, rightPageShadow;

  void start() override;
  void PageTurning_Left();
  void PageTurning_Right();
  void ResetBookImage();
  void ResetPagesAttribute();

 private:
  engine::Routine turn(bool left);
  std::shared_ptr<engine::Sprite> page(int index) const;
  float stepAngle();
  bool warnedTime_ = false;
};

}  // namespace pinyin
