#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the app frame's component types under the names scene files use.
void registerFrameTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
