/*
 * Shows or hides the first child of a mask object that persists across scenes; a second component
 * gives its canvas the main camera on start.
 */
#include "frame/maskMain.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

void maskMain::start() {
  maskPanel = object().child(0);
  instance = this;
  world().dontDestroyOnLoad(&object());
}

void maskMain::toggleMask(bool show) {
  if (auto* p = maskPanel.get()) p->setActive(show);
}

void openNextCtrl::start() {
  panel = object().child(0);
  if (auto* canvas = engine::Canvas::of(object())) canvas->worldCamera = engine::Camera::main(world());
}

}  // namespace pinyin
