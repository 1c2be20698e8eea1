#pragma once
// Page-zone taps for a picture book: a press on "LeftInductionZone" turns back, on
// "RightInductionZone" forward.
#include "engine/core/SceneObject.h"
#include "lessonkit/book.h"

namespace pinyin {

class InputControl : public engine::Component {
 public:
  engine::Ref<book> Book;  // the book turned; the scene's first book when unset

  void update() override;
};

}  // namespace pinyin
