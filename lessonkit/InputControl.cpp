/*
 * Turns a pointer press into a page turn by matching the name of the UI object under it.
 */
#include "lessonkit/InputControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiRaycaster.h"

namespace pinyin {

void InputControl::update() {
  auto& in = world().input();
  if (!in.pointerPressedThisFrame()) return;
  engine::SceneObject* hit = engine::raycastUi(world(), in.pointerPosition());
  if (!hit) return;
  book* b = Book.get();
  // Searched again on each press while Book is unset, so a book that appears later is still found.
  if (!b) b = world().findComponent<book>();
  if (hit->name() == "LeftInductionZone") {
    engine::Log::info("点击左边");
    if (b) b->PageTurning_Left();
  } else if (hit->name() == "RightInductionZone") {
    engine::Log::info("点击右边");
    if (b) b->PageTurning_Right();
  }
}

}  // namespace pinyin
