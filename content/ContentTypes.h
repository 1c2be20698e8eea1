#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the content, map and music components.
void registerContentTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
