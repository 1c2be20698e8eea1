#include "lessonkit/GoodGame.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "progress/PlayNum.h"
#include "progress/goodGameMain.h"
#include "progress/learningEvents.h"
#include "progress/scoreMain.h"

namespace pinyin {

namespace {
void showStarScreen(const std::string& sceneName) {
  int stars = scoreMain::instance ? scoreMain::instance->scoreNum : 0;
  auto* counters = GoodGame::instance.get();
  if (auto* screen = goodGameMain::instance.get()) {
    // Counted as finished when the screen first appears.
    auto* panel = screen->goodGamePanel.get();
    if (engine::Scene* active = screen->world().activeScene(); panel && !panel->activeSelf() && active)
      learningEvents::lessonFinished(screen->world(), active->name(), stars);
    screen->toggleGoodGame(stars, counters ? counters->kaikou : 0, counters ? counters->hudong : 0, sceneName);
  }
}
}  // namespace

void GoodGame::start() {
  if (auto* scene = world().activeScene()) learningEvents::lessonStarted(world(), scene->name());
}

GoodGame& GoodGame::Add_hudong() {
  hudong += 1;
  engine::Log::info("互动次数：" + std::to_string(hudong));
  return *this;
}

GoodGame& GoodGame::Add_kaikou() {
  kaikou += 1;
  return *this;
}

bool GoodGame::mustWait() const {
  auto* bar = scoreMain::instance.get();
  return held_ > 0 || (bar && bar->starsInFlight() > 0);
}

engine::Routine GoodGame::openWhenLanded(std::string sceneName) {
  double held = 0, flying = 0;
  for (;;) {
    auto* bar = scoreMain::instance.get();
    bool holding = held_ > 0 && held < kMaxHoldWait;
    bool landing = !holding && bar && bar->starsInFlight() > 0 && flying < kMaxStarWait;
    if (!holding && !landing) break;
    co_await engine::nextFrame();
    (holding ? held : flying) += world().time().deltaTime();
  }
  showStarScreen(sceneName);
}

void GoodGame::openStarScreen(engine::World&, const std::string& sceneName) {
  auto* counters = instance.get();
  if (!counters) {
    showStarScreen(sceneName);
    return;
  }
  // Asked for already: it opens once, with the final numbers (and once shown, the screen keeps
  // the numbers it opened with).
  if (counters->starScreenPending()) return;
  if (counters->mustWait()) {
    counters->opening_ = counters->startRoutine(counters->openWhenLanded(sceneName));
  } else {
    showStarScreen(sceneName);
  }
}

void GoodGame::finishLesson(engine::World& world, const std::string& sceneName) {
  openStarScreen(world, sceneName);
  // A lesson reached through several paths still counts once per scene load: the counters
  // belong to the scene, so their flag lives exactly as long.
  auto* counters = instance.get();
  engine::Scene* active = world.activeScene();
  if (counters && counters->counted_) return;
  if (counters) counters->counted_ = true;
  if (auto* record = PlayNum::instance.get(); record && active) record->AddPlayNnm(active->name());
}

}  // namespace pinyin
