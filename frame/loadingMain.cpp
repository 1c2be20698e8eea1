/*
 * Switches scenes behind a loading screen, by way of IndirectScene. loadScenseSyncByName takes the
 * isLoading guard, resets the screen and starts loadRoutine, which pauses, opens a package file
 * when one is needed and loads the target with activation held back. update() draws the bar from
 * the state the routine sets and, once the load is ready, calls starPlay or shows the button.
 * starPlay releases the activation, after which the routine hides the panel and unloads the
 * packages. Errors end in failLoad, which falls back to pinyin_map.
 */
#include "frame/loadingMain.h"

#include <algorithm>
#include <filesystem>

#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/SortingOrder.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneSources.h"
#include "engine/ui/Widgets.h"
#include "frame/frameHooks.h"
#include "frame/globalData.h"
#include "frame/localPackages.h"

namespace pinyin {

namespace {
const char* kDefaultTitle = "加载中...";
const char* kBackgroundPrefix = "framwork/perfab/dym_loading_bg/dym_loading";
// The pauses that let the previous scene go before the next one loads, in seconds.
constexpr double kReleaseWait = 1;
constexpr double kCollectWait = 0.5;

}  // namespace

void loadingMain::start() {
  parentProgress = object().find("Panel/progress/static");
  progress = object().find("Panel/progress/static/progress");
  backGroundImg = object().find("Panel/backGround");
  zmImg = object().find("Panel/loading_xiaojiup/loading_xiaoji");
  startPlay = object().find("Panel/backGround/load_play");
  loadTitle = object().find("Panel/backGround/Text");
  // The sprite found here becomes the background for loads whose name has no background sprite of
  // its own.
  if (auto* z = zmImg.get())
    if (auto* img = z->getComponent<engine::Image>()) defaultBackgroundImage = img->sprite;
  SceneseName.clear();
  instance = this;
  // loadRoutine runs on this object across scene changes, so the object must outlive the scene it
  // started in.
  world().dontDestroyOnLoad(&object());
}

void loadingMain::loadScenseSyncByName(std::string name, std::string title, bool autoPlay, std::string resName) {
  if (frameHooks::beforeSceneSwitch) frameHooks::beforeSceneSwitch(world());
  engine::Log::info("加载场景");
  if (isLoading) {
    engine::Log::info("当前以有关卡加载");
    return;
  }
  if (name.empty()) {
    // Refused before the guard is taken, so the loader stays usable.
    engine::Log::error("error: scense name not be null");
    return;
  }
  isLoading = true;

  starLoading = false;
  isUpdateLoadFile = false;
  curProgressValue = 0;
  curFileProgrressValue = 0;
  test.reset();
  operation.reset();
  // An earlier load that waited for the button may have left it showing and the bar hidden, so
  // both are put back before the new load.
  if (auto* b = startPlay.get()) b->setActive(false);
  if (auto* fill = progress.get()) {
    float h = parentProgress ? parentProgress->transform().rect().height : 0;
    fill->transform().setSizeDelta({0, h});
    fill->setActive(true);
  }
  lastFill_ = 0;
  if (auto* frame = parentProgress.get())
    if (auto* bar = frame->parent()) bar->setActive(true);

  autoOpen = autoPlay;
  world().packages().unloadAll();
  engine::Log::info("load name" + name);

  if (auto* canvas = object().getComponent<engine::Canvas>()) {
    canvas->worldCamera = engine::Camera::main(world());
    canvas->sortingOrder = engine::SortingOrder::SystemDialog;
  }
  if (auto* p = panel()) p->setActive(true);

  // Looked up under the name as passed in, so this has to come before the key is translated: key a
  // looks for dym_loadinga, not dym_loading01a.
  auto bg = world().resources().load<engine::Sprite>(kBackgroundPrefix + name);
  if (auto* b = backGroundImg.get())
    if (auto* img = b->getComponent<engine::Image>()) img->sprite = bg ? bg : defaultBackgroundImage;
  if (auto* t = loadTitle.get())
    if (auto* text = t->getComponent<engine::Text>()) text->text = title.empty() ? kDefaultTitle : title;

  // A lesson key becomes its scene name, as a becomes 01a. Names without an entry, such as
  // pinyin_map, pass through unchanged.
  if (auto* g = globalData::instance.get())
    if (auto scene = g->sceneFor(name)) name = *scene;

  // starPlay drops isLoading before the routine has finished, so a new load can begin while the
  // old routine still waits. The raised number makes the old one leave without touching the shared
  // state.
  startRoutine(loadRoutine(name, resName, ++generation_));
}

engine::Routine loadingMain::loadRoutine(std::string sceneName, std::string resName, int generation) {
  world().loadScene("IndirectScene");
  waitStarted_ = world().time().time();
  co_await engine::seconds(kReleaseWait);
  co_await engine::seconds(kCollectWait);
  waitStarted_ = -1;
  engine::Log::info(std::string("保存状态") + (resName.empty() ? "False" : "True"));

  // A lesson's package is unloaded after every load; open it again when its scene is needed.
  std::string file;
  if (!resName.empty()) file = packageFile(world(), resName);
  // known means a package was opened for this scene before, available that the scene can be found
  // now. A lesson played earlier is known but no longer available once its package is unloaded, so
  // its file comes from resName or, failing that, from packageFiles_.
  bool known = SceneseName.find(sceneName) != std::string::npos;
  bool available = world().sceneSources().exists(sceneName);
  if (!available && file.empty())
    if (auto it = packageFiles_.find(sceneName); it != packageFiles_.end()) file = it->second;

  bool opened = false;  // the package was opened for this load
  // A lesson that is not available and has a file gets its package opened, known or not. A scene
  // that is already available opens nothing, and its file part counts as complete at once.
  if (!known || (!available && !file.empty())) {
    if (!file.empty() && !available) {
      engine::Log::info("加载资源");
      test = world().packages().openAsync(file);
      isUpdateLoadFile = true;
      co_await engine::waitFor(test);
      isUpdateLoadFile = false;
      if (generation != generation_) co_return;
      if (!test->error().empty()) {
        discardPackage(sceneName, file);
        failLoad(sceneName, test->error());
        co_return;
      }
      opened = true;
      curFileProgrressValue = 1;
      packageFiles_[sceneName] = file;
      if (!known) SceneseName += sceneName;
    } else {
      isUpdateLoadFile = true;
      curFileProgrressValue = 1;
    }
  } else {
    curFileProgrressValue = 1;
  }

  starLoading = true;
  operation = world().loadSceneAsync(sceneName);
  // Set before the routine yields, so the new scene cannot appear until starPlay allows it.
  operation->allowSceneActivation = false;
  co_await engine::waitFor(operation);
  if (generation != generation_) co_return;
  if (!operation->error().empty()) {
    // A scene of its package that does not build makes the package as unusable as a damaged one.
    if (opened) {
      // Must come before discardPackage, which leaves alone a file that is still in the loaded
      // list.
      world().packages().unloadAll();
      discardPackage(sceneName, file);
    }
    failLoad(sceneName, operation->error());
    co_return;
  }

  starLoading = false;
  isUpdateLoadFile = false;
  engine::Log::info("场景加载完成");
  if (auto* p = panel()) p->setActive(false);
  isLoading = false;
  world().packages().unloadAll();
}

void loadingMain::discardPackage(const std::string& sceneName, const std::string& file) {
  for (auto& p : world().packages().loaded())
    if (p->file() == file) return;  // open already, not broken
  // Only a downloaded package of the data folder is replaced; the next tap fetches it again.
  std::string name = std::filesystem::path(file).stem().string();
  // The path is rebuilt from the bare name as a test: demo.tesmo in the data folder gives the same
  // path again, while a file from another folder or with another extension differs and is kept.
  if (file != packageFile(world(), name)) return;
  removePackage(world(), name);
  packageFiles_.erase(sceneName);
  engine::Log::error("package unreadable, removed: " + name);
  frameHooks::showToast("更新失败！请检查网络设置");
}

// Returns the loader to idle after a failed load. The error is logged before test and operation
// are reset, because the callers take the text from them.
void loadingMain::failLoad(const std::string& sceneName, const std::string& error) {
  engine::Log::error("load failed: " + sceneName + ": " + error);
  world().packages().unloadAll();
  if (auto* p = panel()) p->setActive(false);
  // Cleared before the fallback below, which would otherwise be refused as a second load.
  isLoading = false;
  starLoading = false;
  isUpdateLoadFile = false;
  operation.reset();
  test.reset();
  // When pinyin_map itself failed nothing more is tried, since a map that cannot load would
  // restart its own load without end.
  if (sceneName != "pinyin_map") loadScenseSyncByName("pinyin_map", kDefaultTitle, true, "");
}

void loadingMain::update() {
  if (waitStarted_ >= 0 && !starLoading && !isUpdateLoadFile) {
    // While the previous scene is released the bar grows towards the share the package load starts
    // from, so the child sees it move from the first moment.
    auto* frame = parentProgress.get();
    auto* fill = progress.get();
    if (frame && fill) {
      double share = (world().time().time() - waitStarted_) / (kReleaseWait + kCollectWait);
      engine::Rect r = frame->transform().rect();
      // The pauses fill at most 1/1.9 of the frame: at width 380, 0.75 s of the 1.5 s gives 100
      // and the end gives 200.
      float w = std::max(lastFill_, r.width * static_cast<float>(std::clamp(share, 0.0, 1.0)) / 1.9f);
      lastFill_ = w;
      fill->transform().setSizeDelta({w, r.height});
    }
    return;
  }
  if (!starLoading && !isUpdateLoadFile) return;
  float p = operation ? operation->progress() : 0;
  curProgressValue = std::min(p, 0.9f);
  auto* frame = parentProgress.get();
  auto* fill = progress.get();
  if (frame && fill) {
    engine::Rect r = frame->transform().rect();
    // Carries on where the pauses stopped: at width 380, progress 0 gives 200, 0.45 gives 290 and
    // 0.9 gives 380.
    float w = r.width * std::min(1.0f, (curProgressValue + 1) / 1.9f);
    w = std::max(w, lastFill_);  // never backwards within one load
    lastFill_ = w;
    fill->transform().setSizeDelta({w, r.height});
  }
  // Progress 0.9 is taken as loaded and waiting for activation. This holds on every frame until
  // the operation is done, so both branches must tolerate being repeated.
  if (p >= 0.9f && curFileProgrressValue >= 1 && operation && !operation->isDone()) {
    if (autoOpen) {
      starPlay();
    } else {
      if (auto* b = startPlay.get()) b->setActive(true);
      if (auto* bar = object().find("Panel/progress")) bar->setActive(false);
    }
  }
}

// Reached from update() when autoOpen is set, or from the button through loadingButtons. Before
// loadRoutine has created the operation there is nothing to release, so the call is refused.
void loadingMain::starPlay() {
  if (!operation) {
    engine::Log::error("error: set allowScenseAcivation fail, opertaion not be null");
    return;
  }
  operation->allowSceneActivation = true;
  isLoading = false;
}

void loadingButtons::startPlay() {
  engine::Log::info("qweasdazxc");
  if (auto* l = loadingMain::instance.get()) l->starPlay();
}

}  // namespace pinyin
