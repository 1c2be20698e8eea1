#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the lesson kit's components.
void registerLessonTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
