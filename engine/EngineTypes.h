#pragma once
// Registers the engine's own component types (names as scene files use them).
namespace engine {
class TypeRegistry;
void registerEngineTypes(TypeRegistry& registry);
}  // namespace engine
