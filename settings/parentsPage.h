#pragma once
// The parents' page of the settings centre, opened from the control centre: lessons finished and
// minutes played on each of the last 30 days as bar charts, read-aloud tries, passes and stars
// per lesson, the letters most often not read well, and the wrong-character list with a way into
// the literacy game on it. The figures come from this device's LearningLog and the player record.
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class parentsPage : public engine::Component {
 public:
  static constexpr int kDays = 30;
  static constexpr int kRows = 5;        // lessons listed, the most recently played first
  static constexpr int kLetters = 3;     // hardest letters listed
  static constexpr int kWrongShown = 5;  // wrong characters listed

  void openPage();
  void closePage();
  // Closes the settings centre and opens the literacy game on its wrong-character panel.
  void practiceWrong();
  // Fills the page from the log and the record.
  void refresh();

  // A lesson's name for parents: the lesson key of a map lesson, else the scene name.
  static std::string lessonName(const std::string& scene);

 private:
  void setText(const std::string& path, const std::string& text);
};

}  // namespace pinyin
