/*
 * Places a short-lived effect under each new first touch. canvasTouch watches the input,
 * instantiates the effect template as its own child and switches on one randomly chosen piece.
 * danControl, on that piece, later destroys the whole instance.
 */
#include "frame/canvasTouch.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace pinyin {

void canvasTouch::start() {
  if (auto* p = object().parent()) canvas = p->getComponent<engine::Canvas>();
}

void canvasTouch::update() {
  // Tested every frame, so the canvas picks up the current main camera whenever it has none.
  if (auto* c = canvas.get(); c && !c->worldCamera) {
    c->worldCamera = engine::Camera::main(world());
    c->sortingLayerName = "touch";
  }
  auto& in = world().input();
  // Only the frame in which touch 0 begins counts, so holding or dragging spawns nothing more.
  if (in.touchCount() > 0 && in.touch(0).phase == engine::TouchPhase::Began) spawn(in.touch(0).position);
}

void canvasTouch::spawn(engine::Vec2 screen) {
  // UI is laid out in reference pixels around the canvas centre: the touch point on that plane.
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
  float z = canvas ? canvas->transform().position().z : 0;
  // With a 1920 x 1080 root, a touch at (1160, 440) becomes (200, -100).
  engine::Vec3 point{screen.x - half.x, screen.y - half.y, z};
  auto t = world().resources().load<engine::Template>("framwork/perfab/all_texiao_dan");
  if (!t) {
    engine::Log::error("load touch obj fail ------------------- template missing");
    return;
  }
  engine::SceneObject* effect = world().instantiate(*t, &object());
  if (!effect) return;
  int count = static_cast<int>(effect->childCount());
  int n = engine::Random::range(1, count);  // 1 .. count - 1
  engine::SceneObject* shown = count >= 2 ? effect->find("all_texiao_dan" + std::to_string(n)) : nullptr;
  if (!shown) {
    engine::Log::error("load touch obj fail ------------------- no child all_texiao_dan" + std::to_string(n));
    // Without a shown piece nothing would remove the instance later.
    world().destroy(effect);
    return;
  }
  shown->setActive(true);
  effect->transform().makeRect();
  effect->transform().setPosition(point);
}

void danControl::start() {
  if (lifetime > 0) invokeLater(lifetime, [this] { destroyObj(); });
}

void danControl::destroyObj() {
  if (auto* parent = object().parent()) world().destroy(parent);
}

}  // namespace pinyin
