#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the player record, access rule and dialog components.
void registerProgressTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
