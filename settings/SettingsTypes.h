#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the settings centre, parental gate and play-time limit components.
void registerSettingsTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
