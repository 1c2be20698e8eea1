/*
 * Records the local rotation of each grandchild at start, and Back looks them up in that list by
 * object identity. A child added after start is still moved and shown, but keeps the rotation it
 * has.
 */
#include "lessonkit/scene/chongziBack.h"

#include "engine/ui/Widgets.h"

namespace pinyin {

void chongziBack::start() {
  rotations_.clear();
  for (auto& group : object().children())
    for (auto& child : group->children()) rotations_.push_back({child.get(), child->transform().localRotation()});
}

void chongziBack::Back() {
  for (auto& group : object().children()) {
    engine::Vec3 at = group->transform().position();
    for (auto& child : group->children()) {
      child->transform().setPosition(at);
      for (auto& r : rotations_)
        if (r.child.get() == child.get()) child->transform().setLocalRotation(r.rotation);
      child->setActive(true);
    }
    // With a single child there is no picture to clear.
    if (group->childCount() > 1)
      if (auto* picture = group->child(0)->getComponent<engine::Image>())
        picture->color = {1, 1, 1, 0};  // white, clear
  }
}

}  // namespace pinyin
