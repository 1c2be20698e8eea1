#pragma once
// The mechanics the touch games of the initials' lessons share: an offset drag, a quick tap on a
// dragged tool, catching by a ray on the insect layer, the falling insect, and the end of a
// catching step. Each game sets only its own numbers and names.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class World;
}

namespace pinyin::kit {

// The pointer in world units through the main camera.
engine::Vec3 pointerInWorld(engine::World& world);

// Drag with offset: the grab offset is kept from the press.
struct OffsetDrag {
  engine::Vec3 MousePosition;
  engine::Vec3 Distance;
  // Pressed: remembers the pointer and the offset of the object's position from it.
  void press(engine::Vec3 pointer, engine::Vec3 position) {
    MousePosition = pointer;
    Distance = position - pointer;
  }
  // Dragged: where the object goes for the pointer now.
  engine::Vec3 follow(engine::Vec3 pointer) {
    MousePosition = pointer;
    return MousePosition + Distance;
  }
};

// A quick tap on a tool that is also dragged: the press counts as a tap when it was dragged for
// less than the tool's threshold.
struct QuickTap {
  float ClickTime = 0;
  void dragged(float dt) { ClickTime += dt; }
  // Released over the tool: whether it was a tap; the time goes back to 0 either way.
  bool released(float threshold) {
    bool tap = ClickTime < threshold;
    ClickTime = 0;
    return tap;
  }
};

// The object a ray from `from` to the right, `length` long, hits on the insect layer "chongzi",
// or null.
engine::SceneObject* rayCatch(engine::World& world, engine::Vec2 from, float length);

// A caught insect falling away: every frame it drops `speed` units a second and its rotation's
// z component goes down `spin` a second; after `droptime` seconds it is destroyed and the time
// starts again from `resetTo`. One insect at a time.
struct FallingInsect {
  engine::Ref<engine::SceneObject> chongzi;
  float droptime = 1;
  float resetTo = 1;
  float speed = 4;
  float spin = 6;

  bool falling() const { return chongzi.get() != nullptr; }
  // Takes hit as the caught insect unless one is already falling; false when refused.
  bool take(engine::SceneObject* hit);
  void update(float dt);
};

// A catching step ends when its insect container has no children left (or is gone).
bool containerEmpty(const engine::SceneObject* container);

// Class-wide state (a game's statics) that starts afresh in each newly loaded scene: a class
// keeps one of these beside its statics and resets them when firstIn says its object is the
// first of the class to start in this scene.
struct PerScene {
  unsigned long seen = 0;
  bool firstIn(const engine::SceneObject& object);
};

// One success of a touch game: a star to the bar and an interaction counted.
void starAndCount();

// Moving on from one step to the next: hides `from` and shows `to`; when `to` is the closing
// rating ("goodgame") the lesson is finished and counted instead of hiding `from`.
void moveOn(engine::SceneObject* from, engine::SceneObject* to);

}  // namespace pinyin::kit
