#pragma once
// Registers the physics and world-space rendering types (names as scene files use them).
namespace engine {
class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace engine
