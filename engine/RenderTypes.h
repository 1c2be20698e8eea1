#pragma once
// Registers the world-space renderers: Renderer, SpriteRenderer, LineRenderer.
namespace engine {
class TypeRegistry;
void registerRenderTypes(TypeRegistry& registry);
}  // namespace engine
