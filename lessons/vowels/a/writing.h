#pragma once
// Lesson "a": the completion handlers of its writing steps (tone marks, then the letter).
#include <vector>

#include "engine/core/SceneObject.h"
#include "lessons/vowels/VowelLesson.h"

namespace pinyin::pinyinIndex::danyunmu::a::a04 {

// Tone-mark writing: one handler per mark; only the next mark shows after each.
class bihuaCallBack : public engine::Component {
 public:
  void shengdiao1();
  void shnegdiao2();
  void shnegdiao3();
  void shnegdiao4();

 private:
  void markDone(vowels::ClipPtr clip);
  engine::Routine afterMark(vowels::ClipPtr clip);
};

}  // namespace pinyin::pinyinIndex::danyunmu::a::a04

namespace pinyin::pinyinIndex::danyunmu::a::a07 {

// Writing the letter: two strokes; the second gives two stars and ends the step.
class bihuaCallBack : public engine::Component {
 public:
  void bihua1Comp();
  void bihua2Comp();

 private:
  engine::Routine playThen(std::vector<vowels::ClipPtr> clips, bool last);
};

}  // namespace pinyin::pinyinIndex::danyunmu::a::a07
