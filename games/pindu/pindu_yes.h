#pragma once
// The confirm button: judges the answer label against the current target syllable and moves
// through the targets; the clear button empties the answer.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/ui/Widgets.h"

namespace pinyin::pindu {

class pindu_yes : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::SceneObject> Zi;
  std::vector<engine::Ref<engine::SceneObject>> zi;
  int zi_Number = 0;
  engine::Ref<engine::SceneObject> ZiMu;
  std::vector<engine::Ref<engine::SceneObject>> zimuParents;
  std::vector<engine::Ref<engine::SceneObject>> zimu;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::SceneObject> Yes, No;
  engine::Ref<engine::SceneObject> TgameObject, FgameObject;

  void start() override;
  void onMouseDown() override;
  void Yes_AudioPlay();
  void Yes_Next();
  void No_AudioPlay();
  void No_begin();

  // zimuParents and zimu from the children of ZiMu.
  static void collectTiles(engine::SceneObject* ziMu, std::vector<engine::Ref<engine::SceneObject>>& parents,
                           std::vector<engine::Ref<engine::SceneObject>>& tiles);

 private:
  bool loggedEmpty_ = false;
  void playChild(size_t index);
  engine::Routine firstAfterInstruction(double seconds);
};

class pindu_no : public engine::Component, public engine::ColliderMouseHandler {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::SceneObject> ZiMu;
  std::vector<engine::Ref<engine::SceneObject>> zimuParents;
  std::vector<engine::Ref<engine::SceneObject>> zimu;

  void start() override { pindu_yes::collectTiles(ZiMu.get(), zimuParents, zimu); }
  void onMouseDown() override;
};

}  // namespace pinyin::pindu
