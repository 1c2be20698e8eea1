#pragma once
// App-wide state: the lesson catalogue, the lesson-start gate and the back key.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pinyin {

class globalData : public engine::Component {
 public:
  static inline engine::Ref<globalData> instance;

  bool startScense = true;
  std::map<std::string, std::string> ScenseLib;
  int closeAppTime = 0;
  float i = 0;

  globalData();
  void start() override;
  void update() override;

  // Scene name for a lesson key; none for anything else (scene names included).
  std::optional<std::string> sceneFor(const std::string& key) const;
  engine::Routine resetCloseAppTime();

 private:
  bool backHeldAtLastSample_ = false;
};

// The 63 lessons in map order: key and scene name.
struct LessonEntry {
  const char* key;
  const char* scene;
};
const std::vector<LessonEntry>& lessonCatalogue();

}  // namespace pinyin
