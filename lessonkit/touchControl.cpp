/*
 * Runs two kinds of drag. In the box drag, iTouch registers the pressed object as the controller's
 * shared touchObj, update moves that object with the first finger, and entering the box invokes
 * the object's own button; a release before that starts the shake and the glide home. In the
 * offset drag, TuoDong gates the pointer handlers and a contact ends it with the timeline and
 * starAndCount, while a gem first flies in and fades the water. The controller's start publishes
 * instance, without which no box drag begins.
 */
#include "lessonkit/touchControl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/wrongAnswer.h"
#include "progress/scoreMain.h"

namespace pinyin {

namespace {
void starAndCount() {
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();
}
engine::Vec3 moveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  engine::Vec3 d = to - from;
  float len = d.length();
  if (len <= maxStep || len == 0) return to;  // lands exactly on the target
  // Scales the whole difference to length maxStep: at distance 10 with a step of 2 it covers 0.2
  // of the way.
  return from + d * (maxStep / len);
}
}  // namespace

void touchControl::start() {
  computBoxPosi();
  instance = this;
}

// Reads the box's edges from its two corner markers; an unset marker leaves its edges as they
// were.
void touchControl::computBoxPosi() {
  if (auto* tl = TLObj.get()) {
    lx = tl->transform().position().x;
    ty = tl->transform().position().y;
  }
  if (auto* br = BRObj.get()) {
    rx = br->transform().position().x;
    by = br->transform().position().y;
  }
}

void touchControl::onColide(engine::SceneObject* obj) {
  if (!obj) return;
  auto* b = obj->getComponent<engine::Button>();
  if (!b) {
    engine::Log::error("error:" + obj->name() + "button cpmponent not find");
    return;
  }
  b->onClick.invoke(world());
}

void iTouch::setChildSpeed(float speed) {
  auto* first = object().child(0);
  if (!first) return;
  if (auto* a = first->getComponent<engine::Animator>())
    a->setSpeed(speed);
  else
    engine::Log::error("ERROR:拖动物体没有动画组件");
}

void iTouch::onPointerDown(const engine::PointerEvent&) {
  auto* ctrl = touchControl::instance.get();
  if (!ctrl) return;
  ctrl->touchObj = &object();
  // Must run before homeLeft_ is cleared. Caught in mid-glide, the object keeps its earlier home;
  // otherwise a spot on the way would become the new one.
  if (!goingHome()) home_ = transform().position();
  homeLeft_ = 0;
  held_ = true;
  if (object().childCount() > 0) setChildSpeed(0);
}

void iTouch::onPointerUp(const engine::PointerEvent&) {
  auto* ctrl = touchControl::instance.get();
  if (!ctrl || !ctrl->touchObj) return;
  if (object().childCount() > 0) setChildSpeed(1);
  ctrl->touchObj.reset();
  if (!held_) return;
  held_ = false;
  // Dropped outside the box: a wrong answer, and the object goes back where it came from.
  droppedAt_ = transform().position();
  // A press and release without movement is no answer, so it neither shakes nor glides.
  if ((droppedAt_ - home_).length() < 1e-3f) return;
  homeLeft_ = kHomeSeconds;
  wrongAnswer::answer(object());
}

engine::Vec3 iTouch::canvasPoint(engine::Canvas* c, engine::Vec3 screen) {
  if (c && c->renderMode != engine::Canvas::Overlay && c->worldCamera)
    return c->worldCamera->screenToWorldPoint({screen.x, screen.y, c->transform().position().z});
  // Without a camera the canvas origin is the centre of the root rectangle: on 800 by 600, screen
  // (0, 0) becomes (-400, -300).
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
  return {screen.x - half.x, screen.y - half.y, c ? c->transform().position().z : 0};
}

engine::Vec3 iTouch::keepInside(const engine::Transform& t, engine::Vec3 point, engine::Vec3 lo, engine::Vec3 hi) {
  // The rectangle's extent around its position, in world units.
  engine::Vec3 corners[4];
  t.worldCorners(corners);
  engine::Vec3 at = t.position();
  // Extents are measured from the position, not the centre, so a pivot off the middle is handled
  // too.
  float left = 0, right = 0, bottom = 0, top = 0;
  for (auto& k : corners) {
    left = std::min(left, k.x - at.x);
    right = std::max(right, k.x - at.x);
    bottom = std::min(bottom, k.y - at.y);
    top = std::max(top, k.y - at.y);
  }
  // std::clamp needs min <= max. On a canvas from 0 to 100, a rectangle reaching 10 each way is
  // held to 10..90; one reaching 60 each way gives 60 and 40, and is centred at 50.
  auto fit = [](float v, float min, float max) { return min <= max ? std::clamp(v, min, max) : (min + max) / 2; };
  point.x = fit(point.x, std::min(lo.x, hi.x) - left, std::max(lo.x, hi.x) - right);
  point.y = fit(point.y, std::min(lo.y, hi.y) - bottom, std::max(lo.y, hi.y) - top);
  return point;
}

void iTouch::update() {
  if (homeLeft_ > 0) {
    homeLeft_ = std::max(0.0, homeLeft_ - world().time().deltaTime());
    float k = static_cast<float>(1 - homeLeft_ / kHomeSeconds);
    // Eases out: halfway through the time, k = 0.5 gives 0.75 of the way. At the end k is 1, so
    // the object lands exactly on home_.
    transform().setPosition(droppedAt_ + (home_ - droppedAt_) * (k * (2 - k)));
    if (homeLeft_ <= 0) engine::Log::info("回到原位：" + object().name());
  }
  auto* ctrl = touchControl::instance.get();
  auto& in = world().input();
  // The object moved below is the shared touchObj, which need not be the one this component sits
  // on.
  if (!ctrl || !ctrl->touchObj || in.touchCount() == 0) return;
  engine::Touch t = in.touch(0);  // only the first finger drives the drag
  if (t.phase == engine::TouchPhase::Began) {
    // The markers may have moved since start, so the box is read again as each touch begins.
    ctrl->computBoxPosi();
  } else if (t.phase == engine::TouchPhase::Moved) {
    engine::SceneObject* dragged = ctrl->touchObj.get();
    // Raised by the object's own height so that the finger does not cover it.
    engine::Vec3 screen{t.position.x, t.position.y + dragged->transform().rect().height, 0};
    auto* c = canvas.get();
    engine::Vec3 point = canvasPoint(c, screen);
    // The object stays whole inside the visible canvas, where a finger can reach it again.
    engine::Vec2 size = engine::Transform::rootRectSize();
    point = keepInside(dragged->transform(), point, canvasPoint(c, {0, 0, 0}), canvasPoint(c, {size.x, size.y, 0}));
    dragged->transform().setPosition(point);
    // Tests the object's position after the clamping, not the finger's; a point exactly on an edge
    // is still outside.
    if (ctrl->lx < point.x && point.x < ctrl->rx && ctrl->by < point.y && point.y < ctrl->ty) {
      if (auto* it = dragged->getComponent<iTouch>()) it->held_ = false;  // arrived: not a drop
      ctrl->onColide(dragged);
      // Ends the drag, so further moves of the same finger cannot invoke the button again.
      ctrl->touchObj.reset();
    }
  }
}

void dy_mofashi::start() {
  TuoDong = false;
  Ps = transform().position();
}

engine::Vec3 dy_mofashi::pointerWorld() const {
  engine::Vec2 p = world().input().pointerPosition();
  if (auto* cam = engine::Camera::main(world())) return cam->screenToWorldPoint({p.x, p.y, 0});
  return {p.x, p.y, 0};
}

void dy_mofashi::onMouseDown() {
  if (!TuoDong) return;
  MousePosition = pointerWorld();
  Distance = transform().position() - MousePosition;
}

void dy_mofashi::onMouseDrag() {
  if (!TuoDong) return;
  MousePosition = pointerWorld();
  engine::Vec3 p = MousePosition + Distance;
  // Keeps its own z, since the pointer's depth comes from the camera conversion.
  transform().setPosition({p.x, p.y, transform().position().z});
}

void dy_mofashi::onMouseUp() {
  if (!TuoDong) return;
  transform().setPosition(Ps);
}

void dy_mofashi::touched(engine::Collider2D&) {
  if (!TuoDong) return;
  if (auto* t = PlayableDirector.get()) t->play();
  if (Timeline_::Stop_key) Timeline_::Stop_key = false;
  starAndCount();
  // Later contacts no longer count, and onMouseUp returns early, so the object stays where it made
  // contact and does not snap back.
  TuoDong = false;
}

void baoshi::start() {
  // Clears TuoDong, so the gem acts as a button until startTuoDong is called.
  dy_mofashi::start();
  move = false;
  color = false;
  if (auto* s = shui.get()) Shui = s->color;
  localScaled = transform().localScale();
}

void baoshi::onMouseDown() {
  if (!TuoDong) {
    // Not draggable yet: the gem acts as a button to go on.
    if (Timeline_::Stop_key) {
      if (auto* t = PlayableDirector.get()) t->play();
      Timeline_::Stop_key = false;
      starAndCount();
    }
    return;
  }
  dy_mofashi::onMouseDown();
}

// Replaces the base reaction: contact with luzi only starts the flight, and the timeline waits for
// success.
void baoshi::onTriggerEnter2D(engine::Collider2D& other) {
  if (luzi && &other.object() == luzi.get()) move = true;
}

void baoshi::update() {
  float dt = world().time().deltaTime();
  if (move) {
    // Stops the mouse handlers from pulling against the flight.
    TuoDong = false;
    engine::Vec3 target = luzi ? luzi->transform().position() : transform().position();
    engine::Vec3 next = moveTowards(transform().position(), target, dt);
    transform().setPosition(next);
    engine::Vec3 s = transform().localScale();
    if (s.x > 0 || s.y > 0 || s.z > 0) {
      // Loses its starting scale times dt, so any size takes one second to vanish: a scale of 2
      // drops by 0.2 in a 0.1 second frame.
      transform().setLocalScale({std::max(0.0f, s.x - localScaled.x * dt), std::max(0.0f, s.y - localScaled.y * dt),
                                 std::max(0.0f, s.z - localScaled.z * dt)});
    }
    // Exact comparison works because moveTowards returns the target itself on the last step.
    if (next == target) {
      move = false;
      color = true;
    }
  }
  if (color) {
    // Only lowers a channel, by 1 a second, and stops at the target; one already at or below it
    // stays unchanged.
    auto fade = [dt](float& c, float target) {
      if (c > target) c = std::max(target, c - dt);
    };
    fade(Shui.r, R);
    fade(Shui.g, G);
    fade(Shui.b, B);
    fade(Shui.a, A);
    if (auto* s = shui.get()) s->color = Shui;
    if (Shui.r <= R && Shui.g <= G && Shui.b <= B && Shui.a <= A) {
      // Cleared before success so that the ending runs once per fade.
      color = false;
      success();
    }
  }
}

void baoshi::success() {
  object().setActive(false);
  if (auto* t = PlayableDirector.get()) t->play();
  starAndCount();
}

}  // namespace pinyin
