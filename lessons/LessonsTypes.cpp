#include "lessons/LessonsTypes.h"

#include "lessons/vowels/a/LessonATypes.h"

namespace pinyin {

void registerLessonsTypes(engine::TypeRegistry& registry) { pinyinIndex::danyunmu::a::registerTypes(registry); }

}  // namespace pinyin
