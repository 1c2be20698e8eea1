#include "engine/ui/UiRaycaster.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

namespace engine {

SceneObject* raycastUi(World& world, Vec2 point) {
  // Runs every frame for the pointer: the list's buffers are kept between calls.
  thread_local UiDrawListBuilder builder;
  thread_local std::vector<UiDrawItem> items;
  builder.collect(world, items);
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && uiItemContains(*it, point)) return &it->graphic->object();
  return nullptr;
}

}  // namespace engine
