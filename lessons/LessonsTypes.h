#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the components of the lessons (by lesson, under their group names).
void registerLessonsTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
