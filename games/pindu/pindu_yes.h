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
  // Hiding drops the routine that plays the first target: nothing is pending any more.
  void onDisable() override { firstPending_ = false; }
  void onMouseDown() override;
  void Yes_AudioPlay();
  void Yes_Next();
  void No_AudioPlay();
  void No_begin();
  // A voice of the game is sounding: the instruction, the current target, the feedback or its
  // sound. Confirm is held meanwhile, so an answer is never judged over a voice.
  bool voicePlaying() const;

  // zimuParents and zimu from the children of ZiMu.
  static void collectTiles(engine::SceneObject* ziMu, std::vector<engine::Ref<engine::SceneObject>>& parents,
                           std::vector<engine::Ref<engine::SceneObject>>& tiles);

 private:
  bool loggedEmpty_ = false;
  bool firstPending_ = false;  // the instruction is over, the first target not yet played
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
