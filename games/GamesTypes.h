#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the practice games' components.
void registerGamesTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
