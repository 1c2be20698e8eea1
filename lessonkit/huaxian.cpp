/*
 * Turns pointer movement into strokes: a press clones the template object, and each held frame
 * inside the box adds one point to the clone's line renderer. The box is measured once, in
 * start(), and kept in screen pixels, so the pointer is tested as it arrives and only accepted
 * points are converted to world space. Clear() also drops the current line, so a finger still held
 * draws nothing until the next press.
 */
#include "lessonkit/huaxian.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

namespace {
// An overlay canvas has no camera: its world units are screen pixels around the centre.
bool overlay(engine::SceneObject& o) {
  auto* c = engine::Canvas::of(o);
  return c && c->renderMode == engine::Canvas::Overlay;
}
}  // namespace

engine::Vec3 huaxian::toScreen(engine::Vec3 w) const {
  auto* cam = engine::Camera::main(world());
  if (cam && !overlay(object())) return cam->worldToScreenPoint(w);
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;  // overlay canvas: centred
  return {w.x + half.x, w.y + half.y, 0};
}

engine::Vec3 huaxian::toWorld(engine::Vec2 s) const {
  auto* cam = engine::Camera::main(world());
  if (cam && !overlay(object())) return cam->screenToWorldPoint({s.x, s.y, 15});
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
  return {s.x - half.x, s.y - half.y, 0};
}

void huaxian::start() {
  engine::Log::info("请开始写字");
  auto* box = posiObj.get();
  if (!box) return;
  engine::Vec3 p = box->transform().localPosition();
  engine::Rect r = box->transform().rect();
  // inside() uses c1 as the upper right bound and c2 as the lower left, which holds when r.x and
  // r.y are negative: with p.x 0 and r.x -100, c1 lies at 100 and c2 at -100.
  engine::Vec3 c1 = toScreen(transform().transformPoint({p.x - r.x, p.y - r.y, p.z}));
  engine::Vec3 c2 = toScreen(transform().transformPoint({p.x + r.x, p.y + r.y, p.z}));
  posix = c1.x;
  posiy = c1.y;
  posix2 = c2.x;
  posiy2 = c2.y;
}

bool huaxian::inside(engine::Vec2 s) const {
  return s.x < posix + padding && s.x > posix2 - padding && s.y < posiy + padding && s.y > posiy2 - padding;
}

void huaxian::update() {
  auto& in = world().input();
  if (in.pointerPressedThisFrame() && target) {
    auto* parent = parentObj ? parentObj.get() : target->parent();
    auto* o = world().instantiate(*target, parent);
    o->transform().setPosition(target->transform().position());
    o->setActive(true);
    clone = o;
    lines_.emplace_back(o);
    line = o->getComponent<engine::LineRenderer>();
    if (auto* l = line.get()) {
      l->setColors({0, 0, 1, 1}, {1, 0.5647059f, 0, 1});
      l->setWidth(lineStartWith, lineEndWidth);
      // Drops any points copied from the template, so that the count agrees with i, which restarts
      // at 0.
      l->setPositionCount(0);
    }
    i = 0;
  }
  if (!in.pointerHeld() || !line) return;
  engine::Vec2 s = in.pointerPosition();
  // Leaving the box only pauses the stroke: on return the next point joins the last one with a
  // straight segment.
  if (!inside(s)) return;
  ++i;
  line->setPositionCount(i);
  line->setPosition(i - 1, toWorld(s));
}

void huaxian::Clear() {
  for (auto& l : lines_)
    if (auto* o = l.get()) world().destroy(o);
  lines_.clear();
  line.reset();
  clone.reset();
  i = 0;
}

}  // namespace pinyin
