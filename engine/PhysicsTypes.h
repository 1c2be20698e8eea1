#pragma once
// Registers the 2D physics types: Rigidbody2D and the colliders (names as scene files use them).
namespace engine {
class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace engine
