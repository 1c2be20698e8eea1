/*
 * Turns a series of numbers into child images stretched by anchors, as shares of the chart's
 * rectangle rather than in pixels. Children are found again by name, so a later setValues reuses
 * them, and spare ones are hidden instead of destroyed.
 */
#include "engine/ui/BarChart.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace engine {

float BarChart::top() const {
  if (maxValue > 0) return maxValue;
  // Starting from 0 makes an all-negative series give 0, which setValues checks before dividing.
  float most = 0;
  for (float v : values_) most = std::max(most, v);
  return most;
}

void BarChart::setValues(const std::vector<float>& values) {
  values_ = values;
  object().transform().makeRect();
  const float n = static_cast<float>(values_.size());
  const float topValue = top();
  const float margin = std::clamp(gap, 0.0f, 0.95f) / 2;
  for (size_t i = 0; i < values_.size(); ++i) {
    std::string name = "bar" + std::to_string(i);
    SceneObject* bar = object().find(name);
    if (!bar) bar = world().createObject(name, &object());
    auto* image = bar->getComponent<Image>();
    if (!image) image = bar->addComponent<Image>();
    image->color = barColor;
    image->raycastTarget = false;
    float height = topValue > 0 ? std::clamp(values_[i] / topValue, 0.0f, 1.0f) : 0;
    Transform& t = bar->transform();
    // With 4 values and a gap of 0.3, margin is 0.15 and bar 1 spans 1.15/4 to 1.85/4 of the
    // width.
    t.setAnchorMin({(static_cast<float>(i) + margin) / n, 0});
    t.setAnchorMax({(static_cast<float>(i) + 1 - margin) / n, height});
    t.setAnchoredPosition({0, 0});
    t.setSizeDelta({0, 0});
    bar->setActive(height > 0);
  }
  // Bars past the values are hidden.
  for (size_t i = values_.size();; ++i) {
    // Stops at the first missing name, so bars must stay numbered without holes.
    SceneObject* bar = object().find("bar" + std::to_string(i));
    if (!bar) break;
    bar->setActive(false);
  }
}

}  // namespace engine
