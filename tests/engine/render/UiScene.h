#pragma once
// A headless world with helpers that place UI on the reference canvas (lower-left origin).
#include <array>
#include <memory>
#include <string>

#include "../platform/TempFolder.h"
#include "engine/core/World.h"
#include "engine/render/SoftwareRenderer.h"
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

using Rgba = std::array<int, 4>;

// The pixel at a reference point (y up) of the renderer's last frame.
inline Rgba pixelAt(const SoftwareRenderer& r, Vec2 ref) {
  Vec2 p = r.viewport().toPixels(ref);
  const PixelImage& f = r.frame();
  const uint8_t* d =
      f.rgba.data() + (static_cast<size_t>(p.y) * static_cast<size_t>(f.width) + static_cast<size_t>(p.x)) * 4;
  return {d[0], d[1], d[2], d[3]};
}

}  // namespace engine::test
