/*
 * Declares the scene loader and the button component that forwards to it. A load is one coroutine,
 * and update() follows its progress through the shared flags and the two operation pointers.
 * Callers start a load with loadScenseSyncByName and, when autoPlay is false, finish it with
 * starPlay.
 */
#pragma once
// The loading screen: the one way scenes are switched.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Packages.h"

namespace pinyin {

class loadingMain : public engine::Component {
 public:
  static inline engine::Ref<loadingMain> instance;

  std::string SceneseName;
  float curProgressValue = 0;
  // 0 until the package part is settled, then 1; activation waits for it.
  float curFileProgrressValue = 0;
  bool isUpdateLoadFile = false;
  std::shared_ptr<engine::PackageOpenOperation> test;
  std::shared_ptr<engine::SceneLoadOperation> operation;
  // True while the scene itself loads; isUpdateLoadFile covers the package part before it.
  bool starLoading = false;
  // Guard against a second load, released by starPlay or on failure.
  bool isLoading = false;
  bool autoOpen = false;
  engine::Ref<engine::SceneObject> parentProgress;
  engine::Ref<engine::SceneObject> progress;
  engine::Ref<engine::SceneObject> backGroundImg;
  engine::Ref<engine::SceneObject> zmImg;
  engine::Ref<engine::SceneObject> startPlay;
  engine::Ref<engine::SceneObject> loadTitle;
  std::shared_ptr<engine::Sprite> defaultBackgroundImage;

  void start() override;
  void update() override;

  void loadScenseSyncByName(std::string name, std::string title, bool autoPlay, std::string resName);
  void starPlay();

 private:
  engine::Routine loadRoutine(std::string sceneName, std::string resName, int generation);
  void failLoad(const std::string& sceneName, const std::string& error);
  void discardPackage(const std::string& sceneName, const std::string& file);
  engine::SceneObject* panel() const { return object().find("Panel"); }

  // Package file each lesson scene was loaded from, so it can be opened again.
  std::map<std::string, std::string> packageFiles_;
  // Number of the newest load; a routine holding an older one quits after its wait.
  int generation_ = 0;
  float lastFill_ = 0;
  double waitStarted_ = -1;  // game time the release pauses began; -1 outside them
};

class loadingButtons : public engine::Component {
 public:
  void startPlay();
};

}  // namespace pinyin
