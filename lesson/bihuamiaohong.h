#pragma once
// The stroke-tracing practice page: a grid of letters that unlock as their lessons are played,
// one letter window at a time, narrated tracing per letter, and tabs above the grid.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace pinyin::bihuamiaohong {

// Played lesson keys from played scene names run together ("01a02o" gives "a" and "o").
std::vector<std::string> playedKeys(const std::string& alreadyPlayscName);

class Btn : public engine::Component {
 public:
  static inline engine::Ref<Btn> instance;
  std::vector<engine::Ref<engine::SceneObject>> Button;
  int FreeNumber = 6;
  std::string AllplayName;
  engine::Ref<engine::SceneObject> close;
  engine::Ref<engine::SceneObject> Tip;

  void start() override;
  void onDestroy() override;
  void RenewBtn();
  // The open face pressed: the selected control's entry.
  void BtnEvent();
  void BtnEvent(engine::SceneObject* control);
  void openThis();
  void closeThis();
  void openTip();
  void closeTip();

 private:
  bool bound_ = false;
};

class Game : public engine::Component {
 public:
  static inline engine::Ref<Game> instance;
  std::vector<engine::Ref<engine::SceneObject>> zimuPerfabAll;
  engine::Ref<engine::SceneObject> gameWindow;

  void start() override;
  void onDestroy() override;
  void OpenGameObject(int index);
  void CloseGameObject();
  // The open letter, or null.
  engine::SceneObject* current() const;
};

class Event : public engine::Component {
 public:
  int number = 0;
  engine::Ref<engine::SceneObject> position;
  engine::Ref<engine::SceneObject> Audiosource;

  void start() override;
  void Next();
  void startXieYiXie();

 private:
  engine::AudioSource* narration(int index) const;
  int narrations() const;
  int strokes() const;
  engine::Routine closeAfter(double seconds);
  bool closing_ = false;
};

class Types_Top : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> zm;
  engine::Ref<engine::SceneObject> types;

  void start() override;
  void dianji(int index);

 private:
  void raise(int index);
};

}  // namespace pinyin::bihuamiaohong
