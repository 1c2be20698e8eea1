#pragma once
// The touch sparkle: an effect at every new touch, on a canvas that survives scene changes.
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class canvasTouch : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;
  void start() override;
  void update() override;

 private:
  void spawn(engine::Vec2 screen);
};

// Sits on the shown piece of an effect instance and removes the whole effect (its parent) when
// the animation ends.
class danControl : public engine::Component {
 public:
  float lifetime = 0;  // seconds until destroyObj; 0 waits for the animation event
  void start() override;
  // Destroys its parent object.
  void destroyObj();
};

}  // namespace pinyin
