#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the letter runner's and the group menu's components.
void registerRunnerTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
