#include "engine/ui/UiRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

namespace engine {

SceneObject* raycastUi(World& world, Vec2 point) {
  auto items = collectUiDrawList(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && uiItemContains(*it, point)) return &it->graphic->object();
  return nullptr;
}

}  // namespace engine
