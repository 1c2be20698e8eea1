#pragma once
// A headless world with helpers that place UI on the reference canvas (lower-left origin).
#include <memory>
#include <string>

#include "../platform/TempFolder.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace engine::test {

struct UiScene {
  TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};

  Canvas* canvas(const std::string& name, int sortingOrder = 0) {
    SceneObject* o = world.createObject(name);
    auto* c = o->addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  // Puts o at r (reference units) inside a full-canvas parent.
  static void place(SceneObject& o, Rect r) {
    Transform& t = o.transform();
    t.setAnchorMin({0, 0});
    t.setAnchorMax({0, 0});
    t.setPivot({0, 0});
    t.setAnchoredPosition({r.x, r.y});
    t.setSizeDelta({r.width, r.height});
  }
  Image* panel(SceneObject& parent, const std::string& name, Rect r, Color color) {
    SceneObject* o = world.createObject(name, &parent);
    auto* img = o->addComponent<Image>();
    img->color = color;
    place(*o, r);
    return img;
  }
  Text* label(SceneObject& parent, const std::string& name, Rect r, std::string text, Color color, int fontSize = 60) {
    SceneObject* o = world.createObject(name, &parent);
    auto* t = o->addComponent<Text>();
    t->text = std::move(text);
    t->color = color;
    t->fontSize = fontSize;
    place(*o, r);
    return t;
  }
};

}  // namespace engine::test
