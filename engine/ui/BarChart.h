#pragma once
// A bar chart filling its own rectangle: one child image per value ("bar0", "bar1", ... left to
// right), each as wide as its slot less the gap and as high as its value over the chart's top
// value (maxValue, or the largest value when maxValue is 0). Bars of 0, and bars left over from
// a longer series, are hidden; values below 0 count as 0 and values above the top reach the top.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BarChart : public Component {
 public:
  Color barColor{0.3f, 0.6f, 0.9f, 1};
  float gap = 0.3f;    // share of each slot left empty, split on both sides of its bar
  float maxValue = 0;  // the value of a full-height bar; 0 takes the largest value

  // Makes or updates the bar children to match the values.
  void setValues(const std::vector<float>& values);
  const std::vector<float>& values() const { return values_; }
  // The value a full-height bar stands for (0 when every value is 0).
  float top() const;

 private:
  std::vector<float> values_;
};

}  // namespace engine
