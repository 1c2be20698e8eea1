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

// Sits on an effect instance and removes it when its animation ends.
class danControl : public engine::Component {
 public:
  float lifetime = 0;  // seconds until destroyObj; 0 waits for the animation event
  void start() override;
  void destroyObj();
};

}  // namespace pinyin
