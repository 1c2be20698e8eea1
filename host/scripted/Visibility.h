#pragma once
// What a finger can reach on the screen: where the pointer goes for an object, and whether a child
// sees it there on top. Screen points are on the reference canvas (origin lower-left, y up).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace host {

// A UI rectangle's centre, else the object's position through the main camera (colliders, sprites).
engine::Vec2 pointerPoint(engine::World& world, engine::SceneObject& o);
// The centre of a UI object's rectangle (its position for other objects), without a camera.
engine::Vec2 screenPoint(engine::SceneObject& o);
bool onScreen(engine::Vec2 p, float slack = 0);
std::string pointText(engine::Vec2 p);
// "a/b/c" from the root, or "nothing".
std::string pathOf(engine::SceneObject* o);
// o is ancestor or lies under it.
bool within(engine::SceneObject* o, engine::SceneObject& ancestor);
// "" when a child sees the object: its rectangle (a UI object's, as drawn; else its point) lies
// on the screen, what is drawn on top at its centre is the object or one of its children, and no
// other object takes a press there. items is the frame's UI draw list (collectUiDrawList).
std::string notVisible(engine::World& world, engine::SceneObject& o, const std::string& path,
                       const std::vector<engine::UiDrawItem>& items);
std::string notVisible(engine::World& world, engine::SceneObject& o, const std::string& path);

}  // namespace host
