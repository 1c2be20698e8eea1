#pragma once
// Drag helpers: the box drag (the object rides above the finger until it enters a target box;
// dropped anywhere else it answers as a wrong answer and glides back home) and offset drags (the object keeps its grab
// offset, snaps back, and succeeds on contact).
#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class touchControl : public engine::Component {
 public:
  static inline engine::Ref<touchControl> instance;
  engine::Ref<engine::SceneObject> touchObj;
  engine::Ref<engine::SceneObject> TLObj, BRObj;
  float lx = 0, rx = 0, ty = 0, by = 0;

  void start() override;
  void computBoxPosi();
  void onColide(engine::SceneObject* obj);
};

class iTouch : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;
  void onPointerDown(const engine::PointerEvent&) override;
  void onPointerUp(const engine::PointerEvent&) override;
  bool handlesPointer() const override { return true; }
  void update() override;

  // A screen point (reference pixels, lower-left origin) in the plane of canvas c.
  static engine::Vec3 canvasPoint(engine::Canvas* c, engine::Vec3 screen);
  // point moved so that t's rectangle, placed there, lies within the corners lo and hi.
  static engine::Vec3 keepInside(const engine::Transform& t, engine::Vec3 point, engine::Vec3 lo, engine::Vec3 hi);

  static constexpr double kHomeSeconds = 0.5;  // the glide back after a wrong drop, slow enough to see
  bool goingHome() const { return homeLeft_ > 0; }

 private:
  void setChildSpeed(float speed);
  engine::Vec3 home_;  // where the object was picked up
  engine::Vec3 droppedAt_;
  bool held_ = false;
  double homeLeft_ = 0;
};

// An offset drag that plays its timeline on any contact.
class dy_mofashi : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::Timeline> PlayableDirector;
  bool TuoDong = false;
  engine::Vec3 Ps;
  engine::Vec3 Distance;
  engine::Vec3 MousePosition;

  void start() override;
  void startTuoDong() { TuoDong = true; }
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUp() override;
  void onTriggerEnter2D(engine::Collider2D& other) override { touched(other); }
  void onCollisionEnter2D(engine::Collider2D& other) override { touched(other); }

 protected:
  engine::Vec3 pointerWorld() const;
  void touched(engine::Collider2D& other);
};

// A gem for the furnace: flies in, shrinks away, and the water fades to its colour.
class baoshi : public dy_mofashi {
 public:
  engine::Ref<engine::SceneObject> luzi;
  engine::Ref<engine::SpriteRenderer> shui;
  engine::Color Shui;
  float R = 0, G = 0, B = 0, A = 0;
  engine::Vec3 localScaled;
  bool move = false;
  bool color = false;

  void start() override;
  void update() override;
  void onMouseDown() override;
  void onTriggerEnter2D(engine::Collider2D& other) override;
  void onCollisionEnter2D(engine::Collider2D& other) override { onTriggerEnter2D(other); }

 private:
  void success();
};

}  // namespace pinyin
