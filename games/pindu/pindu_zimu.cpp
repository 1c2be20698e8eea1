/*
 * Moves a letter tile with the pointer and reacts when it meets the answer object. A press records
 * the tile's offset from the pointer, the drag keeps that offset, and a release or a contact sends
 * the tile to its remembered position.
 */
#include "games/pindu/pindu_zimu.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

namespace pinyin::pindu {

engine::Text* pindu_zimu::answerLabel(engine::SceneObject& tile) {
  engine::SceneObject* o = &tile;
  for (int i = 0; i < 3 && o; ++i) o = o->parent();
  engine::SceneObject* canvas = o ? o->find("Canvas") : nullptr;
  engine::SceneObject* first = canvas ? canvas->child(0) : nullptr;
  return first ? first->getComponent<engine::Text>() : nullptr;
}

void pindu_zimu::start() {
  startRoutine(rememberHome());
  text = answerLabel(object());
}

engine::Routine pindu_zimu::rememberHome() {
  co_await engine::seconds(0.1);
  Ps = {transform().position().x, transform().position().y};
}

engine::Vec2 pindu_zimu::pointerWorld() const {
  engine::Vec2 p = world().input().pointerPosition();
  if (auto* cam = engine::Camera::main(world())) {
    engine::Vec3 w = cam->screenToWorldPoint({p.x, p.y, 0});
    return {w.x, w.y};
  }
  return p;
}

void pindu_zimu::onMouseDown() {
  engine::Log::info("点击字母");
  MousePosition = pointerWorld();
  Distance = engine::Vec2{transform().position().x, transform().position().y} - MousePosition;
}

void pindu_zimu::onMouseDrag() {
  if (!move) return;
  MousePosition = pointerWorld();
  // A tile at x 5 grabbed at 4 has Distance 1, so a pointer at 7 puts it at 8 and the tile does
  // not jump under the finger.
  engine::Vec2 p = MousePosition + Distance;
  transform().setPosition({p.x, p.y, 0});
}

void pindu_zimu::onMouseUp() { transform().setPosition({Ps.x, Ps.y, 0}); }

void pindu_zimu::touched(engine::Collider2D& other) {
  if (other.object().name() != "Text") return;
  if (auto* label = text.get()) label->text += object().name();
  // Dragging stays off until goHome has moved the tile, so a held finger cannot pull it away;
  // goHome turns it on again for the next use.
  move = false;
  startRoutine(goHome());
}

engine::Routine pindu_zimu::goHome() {
  co_await engine::seconds(0.02);
  transform().setPosition({Ps.x, Ps.y, 0});
  move = true;
  object().setActive(false);
}

}  // namespace pinyin::pindu
