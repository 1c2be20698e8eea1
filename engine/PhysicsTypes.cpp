#include "engine/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& r) {
  r.add<Rigidbody2D>("Rigidbody2D")
      .field("bodyType", &Rigidbody2D::bodyType)
      .field("mass", &Rigidbody2D::mass)
      .field("drag", &Rigidbody2D::drag)
      .field("angularDrag", &Rigidbody2D::angularDrag)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("freezeRotation", &Rigidbody2D::freezeRotation)
      .method("wakeUp", &Rigidbody2D::wakeUp);
  r.add<Collider2D>("Collider2D")
      .field("isTrigger", &Collider2D::isTrigger)
      .field("offset", &Collider2D::offset)
      .field("layer", &Collider2D::layer)
      .field("density", &Collider2D::density)
      .field("friction", &Collider2D::friction)
      .field("bounciness", &Collider2D::bounciness);
  r.add<BoxCollider2D, Collider2D>("BoxCollider2D").field("size", &BoxCollider2D::size);
  r.add<CircleCollider2D, Collider2D>("CircleCollider2D").field("radius", &CircleCollider2D::radius);
  r.add<PolygonCollider2D, Collider2D>("PolygonCollider2D").field("points", &PolygonCollider2D::points);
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
