#pragma once
// Shows target exactly while source is shown (its own active flag); a view of state kept elsewhere.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class ActiveMirror : public Component {
 public:
  Ref<SceneObject> source;
  Ref<SceneObject> target;
  void update() override {
    SceneObject* s = source.get();
    SceneObject* t = target.get();
    if (s && t && t->activeSelf() != s->activeSelf()) t->setActive(s->activeSelf());
  }
};

}  // namespace engine
