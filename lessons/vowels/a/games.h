#pragma once
// Lesson "a": the rock game and the final drag game.
#include <cstddef>
#include <optional>

#include "engine/core/SceneObject.h"
#include "lessons/vowels/VowelLesson.h"

namespace pinyin::pinyinIndex::danyunmu::a::a08 {

// The rock game: dragging the rock to its place uncovers writing.
class a08main : public engine::Component {
 public:
  bool rockClickIsRight = false;
  vowels::ClipPtr selectRight;
  void rockIsClick();
  void openXieZi();
};

}  // namespace pinyin::pinyinIndex::danyunmu::a::a08

namespace pinyin::pinyinIndex::danyunmu::a::a09 {

// The final drag game's step: asks for the drag when it starts.
class a09Main : public engine::Component {
 public:
  void start() override;
};

// The dragged letter: asks for the drag, and on arrival praises and opens the closing rating.
class touchCallback : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> targetPosi;
  void start() override;
  void touchComp();

  // The praise clip for a list of count clips: any but the last; the only one of a single
  // clip; none of an empty list.
  static std::optional<size_t> praiseIndex(size_t count);

 private:
  bool arrived_ = false;
  engine::Routine openRating();
};

}  // namespace pinyin::pinyinIndex::danyunmu::a::a09
