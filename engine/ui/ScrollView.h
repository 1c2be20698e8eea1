#pragma once
// A vertical scroll view: dragging moves `content` inside `viewport` (by default the children
// "Viewport" and "Viewport/Content"), kept between its top and its bottom. The renderer does not
// clip, so children of the content that do not lie wholly inside the viewport are hidden.
#include "engine/ui/Widgets.h"

namespace engine {

class ScrollView : public Selectable {
 public:
  Ref<SceneObject> viewport;
  Ref<SceneObject> content;

  void start() override;
  void update() override;
  void onDrag(const PointerEvent& e) override;

  // How far the content is scrolled down from its top, in the content's units.
  float offset() const;
  void setOffset(float y);
  // The largest offset: content height above the viewport height, or 0.
  float maxOffset() const;

 private:
  void cull();
};

}  // namespace engine
