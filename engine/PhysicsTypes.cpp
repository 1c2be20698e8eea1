/*
 * Registers the 2D body and collider types under their scene-file names. Collider2D carries the
 * members common to the shapes, and the box, circle and polygon entries name it as base and add
 * only their own geometry.
 */
#include "engine/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"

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
  // layer is the one field here with its own reader: layerFromJson turns the JSON value into the
  // int that the collider stores.
  r.add<Collider2D>("Collider2D")
      .field("isTrigger", &Collider2D::isTrigger)
      .field("offset", &Collider2D::offset)
      .field("layer", &Collider2D::layer, [](int& layer, const nlohmann::json& j) { layer = layerFromJson(j); })
      .field("density", &Collider2D::density)
      .field("friction", &Collider2D::friction)
      .field("bounciness", &Collider2D::bounciness);
  r.add<BoxCollider2D, Collider2D>("BoxCollider2D").field("size", &BoxCollider2D::size);
  r.add<CircleCollider2D, Collider2D>("CircleCollider2D").field("radius", &CircleCollider2D::radius);
  r.add<PolygonCollider2D, Collider2D>("PolygonCollider2D").field("points", &PolygonCollider2D::points);
}

}  // namespace engine
