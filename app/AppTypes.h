#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the app frame's component types under the names scene files use.
void registerAppTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
