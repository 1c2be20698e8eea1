#pragma once
// A picture book: an open double page of images that turns one spread at a time. The turning
// leaf folds about the spine (its picture narrowing towards the spine on one half, then its back
// opening out on the other) while the page under it shows; then every image is put back in its
// resting place showing the new spread.
//
// Scene content: each half's top cover and next cover are the leaf's paper with its page image
// as a child, pivoted at the spine; the bottom pages and shadows lie under the leaf. "left"
// images serve the turn back (the left leaf, whose back lands on the right), "right" images the
// turn forward.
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
  // Shown again (back from the shelf): the book opens on its first spread.
  void onEnable() override;
  // Hidden mid-turn: the turn is completed at once, so the book is never left half turned.
  void onDisable() override;
  void PageTurning_Left();
  void PageTurning_Right();
  void ResetBookImage();
  void ResetPagesAttribute();

 private:
  struct Resting {
    engine::Vec2 anchored;
    engine::Quat rotation;
  };
  std::vector<engine::Ref<engine::Image>*> images();
  engine::Routine turn(bool left);
  // The leaf at fraction p (0..1) of its turn.
  void pose(bool left, float p);
  void settle();
  std::shared_ptr<engine::Sprite> page(int index) const;
  bool started_ = false;
  bool turningLeft_ = false;
  bool warnedTime_ = false;
  std::vector<Resting> resting_;
};

}  // namespace pinyin
