#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the read and write pages' components.
void registerReadWriteTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
