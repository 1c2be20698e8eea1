#pragma once
namespace engine {
class TypeRegistry;
}
namespace pinyin {
// Registers the server and host components under the names scene files use.
void registerNetTypes(engine::TypeRegistry& registry);
}  // namespace pinyin
