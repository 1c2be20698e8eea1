#pragma once
// The stroke-tracing practice page: a grid of letters that unlock as their lessons are played,
// one letter window at a time, narrated tracing per letter, and tabs above the grid.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "lessonkit/StrokeGuide.h"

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

// One open letter, told stroke by stroke: the letter is named ("Voice/intro"), then each stroke is
// said and shown before it is traced ("Audio", one narration per stroke), praised once traced
// ("Voice/good", the last one "Voice/done"), and a stroke that went wrong is asked for again
// ("Voice/again"). The window closes after the last praise. A letter without "Voice" says each
// stroke's narration once the stroke is traced.
class Event : public engine::Component {
 public:
  int number = 0;
  engine::Ref<engine::SceneObject> position;
  engine::Ref<engine::SceneObject> Audiosource;

  void start() override;
  void Next();
  void startXieYiXie();
  // An attempt at the current stroke did not count.
  void again();

 private:
  engine::AudioSource* narration(int index) const;
  engine::AudioSource* voice(const char* name) const;
  int narrations() const;
  int strokes() const;
  bool told() const;
  void quiet();
  void say(int stroke);
  engine::Routine speak(std::string first, int stroke);
  engine::Routine closeAfter(double seconds);
  bool closing_ = false;
  engine::RoutineHandle talk_;
};

// Follows the finger over the open letter's current stroke (its points in order: "route/sN/0",
// "route/sN/1", ...) and writes it through the letter's
// writing controller: the stroke's ink grows with the guide points the finger has passed in
// order, and the stroke completes once all are passed (StrokeTrace), however fast the finger
// went. Where the stroke starts and which way it goes shows as a red dot with an arrow
// ("marker"); demonstrate() runs a dot along the stroke ("demo").
class Trace : public engine::Component {
 public:
  float reach = 0.8f;  // world units a finger may be off a guide point

  void update() override;
  void demonstrate();
  const StrokeTrace& current() const { return trace_; }

 private:
  void follow(int stroke);
  void complete();
  void failed();
  void showMarker();
  void showDemo(float seconds);
  engine::Vec2 pointerWorld() const;
  int stroke_ = -1;
  StrokeTrace trace_;
  float demo_ = -1;  // seconds into the demonstration, or < 0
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
