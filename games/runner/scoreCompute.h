#pragma once
// The runner's score panel: right, wrong, total and the percentage, and its two buttons.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace pinyin::pingyin {

// The six group scenes, in order.
const std::vector<std::string>& groupList();
// right ÷ sum × 100 in the default number format (up to 15 significant digits) and "分"; "0分"
// when sum is 0.
std::string scoreText(int right, int sum);
// The same percentage rounded to a whole number and "分", as the panel shows it.
std::string shownScoreText(int right, int sum);

class scoreCompute : public engine::Component {
 public:
  static engine::Ref<scoreCompute> instance;
  engine::Ref<engine::Text> rightText, errorText, sumText, scoreTextLabel;
  std::vector<std::string> senseList = groupList();

  void start() override;
  void onDestroy() override;
  void toggleScoreBox(bool on);
  void computeScore(int right, int err, int sum);
  void closeScoreComput();
  void OpenNextSense();
};

}  // namespace pinyin::pingyin
