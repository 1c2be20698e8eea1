/*
 * Hands one registry to the six vowel lessons in turn and then to the initials, so a single call
 * makes the whole set of lesson components known.
 */
#include "lessons/LessonsTypes.h"

#include "lessons/initials/InitialsTypes.h"
#include "lessons/vowels/a/LessonATypes.h"
#include "lessons/vowels/e/LessonE.h"
#include "lessons/vowels/i/LessonI.h"
#include "lessons/vowels/o/LessonO.h"
#include "lessons/vowels/u/LessonU.h"
#include "lessons/vowels/v/LessonV.h"

namespace pinyin {

void registerLessonsTypes(engine::TypeRegistry& registry) {
  pinyinIndex::danyunmu::a::registerTypes(registry);
  pinyinIndex::danyunmu::o::registerTypes(registry);
  pinyinIndex::danyunmu::e::registerTypes(registry);
  pinyinIndex::danyunmu::i::registerTypes(registry);
  pinyinIndex::danyunmu::u::registerTypes(registry);
  pinyinIndex::danyunmu::v::registerTypes(registry);
  // This call fans out again, to one registerTypes per initial's lesson.
  shenmu::registerTypes(registry);
}

}  // namespace pinyin
