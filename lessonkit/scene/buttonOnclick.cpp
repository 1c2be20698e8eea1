/*
 * Forwards pointer entry to the button's own click event, so its listeners run without a press.
 */
#include "lessonkit/scene/buttonOnclick.h"

#include "engine/core/World.h"

namespace pinyin {

void buttonOnclick::start() {
  if (!button) button = object().getComponent<engine::Button>();
}

void buttonOnclick::onMouseEnter() {
  if (auto* b = button.get()) b->onClick.invoke(world());
}

}  // namespace pinyin
