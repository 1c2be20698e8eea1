#pragma once
// One literacy game: builds the tiles and picture for the picked character, judges the answer
// label against the expected toned syllable, closes back to the panels on a right answer and
// shows the right one for another try on a wrong answer.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widgets.h"

namespace pinyin::shizipindu {

class game : public engine::Component {
 public:
  static inline engine::Ref<game> instance;
  static constexpr size_t MaxTiles = 5;

  // Seeded from the program's generator, so a seeded run (a script) picks the same tiles.
  std::mt19937 Num{engine::Random::generator()()};
  engine::Ref<engine::SceneObject> gameWindow;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::SceneObject> yes, error;
  std::array<float, 5> zimujPosition{-600, -300, 0, 300, 600};
  std::vector<engine::Ref<engine::SceneObject>> gameZiMu;
  std::vector<engine::Ref<engine::SceneObject>> gameZi;
  // The expected answer; empty when no game is played.
  std::string correct;
  int gameContentNum1 = 0;
  int gameContentNum2 = 0;

  void start() override;
  void onDestroy() override;
  engine::Routine BuildGame(std::string Name);
  void Go();
  void cleanText();
  void closeGame();

  engine::SceneObject* part(const char* name) const;

 private:
  bool judging_ = false;
  int round_ = 0;  // counts closed games
  void initializeGame();
  engine::Routine judge();
  void showCorrection();
  bool slotTaken(float x) const;
};

}  // namespace pinyin::shizipindu
