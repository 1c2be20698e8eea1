#pragma once
// UI components: Canvas, Image, Text, Button.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventCalls.h"

namespace engine {

class Canvas : public Component {
 public:
  enum RenderMode { Overlay = 0, CameraSpace = 1, WorldSpace = 2 };
  int renderMode = Overlay;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  Ref<Camera> worldCamera;
  bool overrideSorting = false;

  void awake() override;
  // The canvas an object draws on (nearest in its parents), or null.
  static Canvas* of(SceneObject& o);
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  bool handlesPointer() const override { return false; }
  void awake() override;
};

class Image : public Graphic {
 public:
  enum Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  std::shared_ptr<Sprite> sprite;
  int imageType = Simple;
  float fillAmount = 1;
  bool preserveAspect = false;
  void setFillAmount(float f) { fillAmount = clamp01(f); }
  // Sizes the rectangle to the sprite's pixels.
  void setNativeSize();
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 32;
  int alignment = 4;  // 0..8, upper-left to lower-right; 4 is centre
  std::string font;   // "" Noto Sans CJK SC; "letters" Andika (falls back for hanzi)
  Text() { raycastTarget = false; }
};

class Selectable : public Component {
 public:
  bool interactable = true;
  bool handlesPointer() const override { return true; }
  void awake() override;
  // Another control (or nothing) was selected in its place.
  virtual void onDeselect() {}
};

class Button : public Selectable {
 public:
  EventCalls onClick;
  void onPointerClick(const PointerEvent&) override;
  // Runs the click as a tap would (interactable and active only).
  void click();
};

}  // namespace engine
