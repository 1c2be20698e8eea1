#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the map's components under the names scene files use.
void registerMapTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
