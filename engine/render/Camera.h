#pragma once
// An orthographic 2D camera: screen and world conversion.
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  bool isMain = true;             // tagged as the main camera
  float orthographicSize = 5.4f;  // half the view height in world units
  Color background{0.1f, 0.1f, 0.1f, 1};

  // The first live main camera of any loaded scene, or null.
  static Camera* main(World& world);
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
