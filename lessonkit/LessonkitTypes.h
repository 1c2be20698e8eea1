#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the lesson kit's components.
void registerLessonkitTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
