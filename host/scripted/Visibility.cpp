/*
 * Works out where a pointer should go for an object and whether the object can be seen and pressed
 * there. pointerPoint() and screenPoint() turn world or canvas positions into reference canvas
 * points, and notVisible() tests such a point against the UI draw list and then the UI raycast.
 * Its result is a sentence naming the first test that failed, or an empty string.
 */
#include "host/scripted/Visibility.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"

namespace host {

namespace {
// The outermost canvas above o when it draws in world space (seen through a camera), else null.
engine::Canvas* worldSpaceCanvas(engine::SceneObject& o) {
  // The walk goes on to the root and each canvas found replaces the last, so a nested canvas does
  // not decide the mode.
  engine::Canvas* outer = nullptr;
  for (engine::SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<engine::Canvas>()) outer = c;
  return outer && outer->renderMode == engine::Canvas::WorldSpace ? outer : nullptr;
}
}  // namespace

engine::Vec2 screenPoint(engine::SceneObject& o) {
  engine::Vec3 c[4];
  o.transform().worldCorners(c);
  // Corners 0 and 2 are opposite, so their average is the centre even when the rectangle is
  // rotated.
  engine::Vec3 mid = (c[0] + c[2]) * 0.5f;
  if (!o.transform().isRect()) mid = o.transform().position();
  engine::Vec2 ref = engine::Transform::rootRectSize();
  if (engine::Canvas* canvas = o.transform().isRect() ? worldSpaceCanvas(o) : nullptr) {
    // On a world-space canvas the rectangle is in world units: where the camera shows it.
    engine::Camera* cam = canvas->worldCamera.get() ? canvas->worldCamera.get() : engine::Camera::main(o.world());
    engine::Vec2 screen = o.world().app().screenSize();
    // Without a camera or a screen size there is nothing to project with, and the point falls
    // through to the plain offset below.
    if (cam && screen.x > 0 && screen.y > 0) {
      engine::Vec3 s = cam->worldToScreenPoint(mid);
      // Scales from screen to reference units: on a screen 1920 wide with a reference width of
      // 1280, x = 960 becomes 640.
      return {s.x * ref.x / screen.x, s.y * ref.y / screen.y};
    }
  }
  // Moves the origin from the middle of the canvas to its lower-left corner: with a 1280 by 720
  // reference, (0, 0) becomes (640, 360).
  return {mid.x + ref.x * 0.5f, mid.y + ref.y * 0.5f};
}

engine::Vec2 pointerPoint(engine::World& world, engine::SceneObject& o) {
  engine::Camera* cam = o.transform().isRect() ? nullptr : engine::Camera::main(world);
  return cam ? cam->worldToScreenPoint(o.transform().position()).xy() : screenPoint(o);
}

std::string pointText(engine::Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

bool onScreen(engine::Vec2 p, float slack) {
  engine::Vec2 s = engine::Transform::rootRectSize();
  return p.x >= -slack && p.y >= -slack && p.x <= s.x + slack && p.y <= s.y + slack;
}

std::string pathOf(engine::SceneObject* o) {
  if (!o) return "nothing";
  std::string found = o->name();
  for (engine::SceneObject* p = o->parent(); p; p = p->parent()) found = p->name() + "/" + found;
  return found;
}

// The walk starts at o itself, so an object is within itself; a null o gives false.
bool within(engine::SceneObject* o, engine::SceneObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

namespace {
// A graphic that puts pixels on the screen: not fully transparent, and a text with something in it.
bool drawsSomething(const engine::Graphic& g) {
  // Graphics that fail here are passed over when looking for what is on top, so an invisible one
  // does not count as a cover.
  if (g.color.a <= 0) return false;
  if (auto* t = dynamic_cast<const engine::Text*>(&g)) return !t->text.empty();
  return true;
}
}  // namespace

std::string notVisible(engine::World& world, engine::SceneObject& o, const std::string& path) {
  return notVisible(world, o, path, engine::collectUiDrawList(world));
}

std::string notVisible(engine::World& world, engine::SceneObject& o, const std::string& path,
                       const std::vector<engine::UiDrawItem>& items) {
  const bool rect = o.transform().isRect();
  engine::Vec2 centre = pointerPoint(world, o), screen = engine::Transform::rootRectSize();
  std::string screenText = pointText({0, 0}) + " to " + pointText(screen);
  if (rect) {
    engine::Vec2 corners[4];
    bool drawn = false;
    // The corners as drawn are preferred, from the object's first item in the list; an object that
    // draws nothing itself falls back to its layout rectangle.
    for (const engine::UiDrawItem& item : items)
      if (&item.graphic->object() == &o) {
        for (int i = 0; i < 4; ++i) corners[i] = item.corners[i];
        drawn = true;
        break;
      }
    if (!drawn) {
      engine::Vec3 w[4];
      o.transform().worldCorners(w);
      for (int i = 0; i < 4; ++i) corners[i] = w[i].xy() + screen * 0.5f;
    }
    // Taken again from the corners just tested, so the later checks look at the middle of the same
    // rectangle.
    centre = (corners[0] + corners[2]) * 0.5f;
    // Half a unit of slack: a corner at x = -0.4 passes, one at -0.6 fails.
    for (const engine::Vec2& c : corners)
      if (!onScreen(c, 0.5f))
        return path + " is not wholly on the screen: its rectangle " + pointText(corners[0]) + " to " +
               pointText(corners[2]) + " reaches outside " + screenText;
  } else if (!onScreen(centre)) {
    return path + " is off the screen: its point " + pointText(centre) + " lies outside " + screenText;
  }
  const engine::UiDrawItem* top = nullptr;
  // Later items are drawn over earlier ones, so the search runs from the back of the list and
  // stops at the first match.
  for (auto it = items.rbegin(); it != items.rend() && !top; ++it)
    if (drawsSomething(*it->graphic) && engine::uiItemContains(*it, centre)) top = &*it;
  // Only a UI object fails for this; a sprite or collider is not in the UI draw list, so an empty
  // spot there just means no UI covers it.
  if (rect && !top) return "nothing is drawn at the centre " + pointText(centre) + " of " + path;
  if (top && !within(&top->graphic->object(), o))
    return path + " is covered at its centre " + pointText(centre) + " by " + pathOf(&top->graphic->object());
  // Catches what the drawing test passes over, such as a fully transparent graphic that still
  // takes presses. No hit at all is accepted.
  engine::SceneObject* hit = engine::raycastUi(world, centre);
  if (hit && !within(hit, o))
    return path + " is under " + pathOf(hit) + ", which takes a press at its centre " + pointText(centre);
  return {};
}

}  // namespace host
