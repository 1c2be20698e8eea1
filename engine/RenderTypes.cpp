/*
 * Ties the scene-file names of the world-space renderers to their C++ members in the type
 * registry. The sorting fields sit on the base entry, which is added first, and the sprite and
 * line entries name it as base.
 */
#include "engine/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderTypes(TypeRegistry& r) {
  // The registered name differs from the class: scene files say "Renderer" where the code says
  // WorldRenderer.
  r.add<WorldRenderer>("Renderer")
      .field("sortingOrder", &WorldRenderer::sortingOrder)
      .field("sortingLayerName", &WorldRenderer::sortingLayerName);
  r.add<SpriteRenderer, WorldRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
  r.add<LineRenderer, WorldRenderer>("LineRenderer")
      .field("positions", &LineRenderer::positions)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop)
      .field("reveal", &LineRenderer::reveal)
      .method("setReveal", &LineRenderer::setReveal);
}

}  // namespace engine
