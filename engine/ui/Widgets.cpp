/*
 * Gives canvases, graphics and selectable controls their rectangle on awake, and runs button
 * clicks.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/World.h"

namespace engine {

void Canvas::awake() { transform().makeRect(); }

Canvas* Canvas::of(SceneObject& o) {
  // Starts at o itself, so an object with its own Canvas gets that one.
  for (SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) return c;
  return nullptr;
}

void Graphic::awake() { transform().makeRect(); }
void Selectable::awake() { transform().makeRect(); }

void Image::setNativeSize() {
  if (sprite) transform().setSizeDelta({sprite->rect.width, sprite->rect.height});
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::click() {
  // Checked here so that taps and scripted clicks obey the same rule.
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke(world());
}

}  // namespace engine
