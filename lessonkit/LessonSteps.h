/*
 * Each step type holds the current object in FgameObject and the following one in TgameObject, and
 * advances by deactivating one and activating the other. Timeline_ and VideoPlayer_ compare the
 * next object's name to know when the lesson is over. VideoPlayer_::Skip passes its own object to
 * the shared videoControlMain panel, which sends a confirmation back through that object's button.
 */
#pragma once
// Lesson steps: narrated timelines, videos with skip confirmation, and tap-to-advance pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/video/VideoPlayer.h"

namespace pinyin {

// Registered as "_Timeline".
class Timeline_ : public engine::Component {
 public:
  // True while a timeline is paused for the child. It is static, so the timeline steps share one
  // gate, and the start of any of them closes it.
  static inline bool Stop_key = false;

  engine::Ref<engine::Timeline> PlayableDirector;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> FgameObject;
  // False while a clip started by playClip runs; narrationLock sets it back.
  bool dianji = true;
  // The name of TgameObject that makes GameObjectNext finish the lesson.
  std::string goodgame = "goodgame";
  // Filled by chooseGameObject and emptied when the whole group has been shown.
  std::vector<engine::Ref<engine::SceneObject>> gameObjects1;

  void start() override;
  void TimelineStop();
  void TimelineBegin();
  void TimelineGo();
  void TimelinePlay();
  void GameObject_TimelinePlay(engine::SceneObject* obj);
  void GoTime();
  void gameObjectSetAciveTrue(engine::SceneObject* obj);
  void gameObjectSetAciveFalse(engine::SceneObject* obj);
  void TimelineAudio(engine::AssetPtr clip);
  void Audio(engine::AssetPtr clip);
  void chooseGameObject(engine::SceneObject* parent);
  void chooseGameObjectSetAciveTrue(engine::SceneObject* obj);
  void dianji_GameObjectNext(bool defen);
  void GameObjectNext();
  void Sound();
  void Go();
  void No();

 private:
  engine::Routine narrationLock(double seconds);
  engine::Routine playOnAfter(double seconds);
  void playOn();
  void starAndCount();
  void playClip(std::shared_ptr<engine::AudioClip> clip);
  bool clipPlaying(const engine::AudioClip* clip) const;
};

// Registered as "_VideoPlayer". The first child carries the video player.
class VideoPlayer_ : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> video;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> Button_Stop;
  engine::Ref<engine::SceneObject> Button_Play;

  void start() override;
  void Video_Stop();
  void Video_Play();
  void Skip();
  void UI_Yes();
  void UI_No();
  void onPrepared();
  void onEnd();

 private:
  // Set on the first onEnd and not cleared afterwards, so one component ends its step once.
  bool ended_ = false;
};

// One panel serves the video steps through instance, which is set in start, so Skip does nothing
// before that.
class videoControlMain : public engine::Component {
 public:
  static inline engine::Ref<videoControlMain> instance;
  engine::Ref<engine::SceneObject> currentTapObj;
  void start() override;
  void openControl(engine::SceneObject* obj);
  void userConfirm();
  void userCancel();
  engine::SceneObject* panel() const { return object().find("panel"); }
};

class Next : public engine::Component {
 public:
  // The parent's children in order, as they were at start, this object among them.
  std::vector<engine::Ref<engine::SceneObject>> gameObjects;
  void start() override;
  void onPointerClick(const engine::PointerEvent&) override { press(); }
  bool handlesPointer() const override { return true; }
  void press();
};

}  // namespace pinyin
