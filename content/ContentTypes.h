#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the content delivery components under the names scene files use.
void registerContentTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
