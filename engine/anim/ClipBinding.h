#pragma once
// A clip bound to the objects below one root: paths, components and fields are resolved once by
// bind(); apply() then writes the clip's values at a time without allocating. Curves of one
// object's position, rotation or scale (and of one component's colour) are written together.
// Targets destroyed after binding are skipped. Shown/hidden flags are written last, since
// showing or hiding runs other components' callbacks.
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

class ClipBinding {
 public:
  // Resolves the clip's curves on root's subtree; a missing target logs once and is skipped.
  void bind(ClipPtr clip, SceneObject& root);
  void unbind();
  bool boundTo(const AnimationClip* clip, const SceneObject* root) const {
    return clip_.get() == clip && root_.get() == root && root;
  }
  const AnimationClip* clip() const { return clip_.get(); }
  // Writes every bound value at t seconds into the clip (held at its ends).
  void apply(double t);
  size_t targetCount() const { return targets_.size(); }

 private:
  enum class Kind { Position, Rotation, Scale, Color, Float, Fill, Active, Sprite };
  struct Target {
    Kind kind;
    Ref<SceneObject> object;
    Ref<Component> component;
    const FloatCurve* channels[4] = {};
    float* value = nullptr;
    Color* color = nullptr;
    std::shared_ptr<Sprite>* sprite = nullptr;
    const ClipCurve* source = nullptr;
  };
  Target* group(Kind kind, SceneObject* object, Component* component);
  void write(const Target& t, double time);

  ClipPtr clip_;
  Ref<SceneObject> root_;
  std::vector<Target> targets_;
  bool applying_ = false;
};

}  // namespace engine
