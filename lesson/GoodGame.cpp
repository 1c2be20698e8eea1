#include "lesson/GoodGame.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "progress/PlayNum.h"
#include "progress/goodGameMain.h"
#include "progress/scoreMain.h"

namespace pinyin {

namespace {
// A star that never lands (its bar hidden mid-flight) holds the star screen back this long at most.
constexpr double kMaxStarWait = 5;

void openStarScreen(const std::string& sceneName) {
  int stars = scoreMain::instance ? scoreMain::instance->scoreNum : 0;
  auto* counters = GoodGame::instance.get();
  if (auto* screen = goodGameMain::instance.get())
    screen->toggleGoodGame(stars, counters ? counters->kaikou : 0, counters ? counters->hudong : 0, sceneName);
}
}  // namespace

GoodGame& GoodGame::Add_hudong() {
  hudong += 1;
  engine::Log::info("互动次数：" + std::to_string(hudong));
  return *this;
}

GoodGame& GoodGame::Add_kaikou() {
  kaikou += 1;
  return *this;
}

engine::Routine GoodGame::openWhenLanded(std::string sceneName) {
  double waited = 0;
  while (waited < kMaxStarWait) {
    auto* bar = scoreMain::instance.get();
    if (!bar || bar->starsInFlight() == 0) break;
    co_await engine::nextFrame();
    waited += world().time().deltaTime();
  }
  openStarScreen(sceneName);
}

void GoodGame::finishLesson(engine::World& world, const std::string& sceneName) {
  auto* counters = instance.get();
  auto* bar = scoreMain::instance.get();
  if (counters && bar && bar->starsInFlight() > 0)
    counters->startRoutine(counters->openWhenLanded(sceneName));
  else
    openStarScreen(sceneName);
  // A lesson reached through several paths still counts once per scene load: the counters
  // belong to the scene, so their flag lives exactly as long.
  engine::Scene* active = world.activeScene();
  if (counters && counters->counted_) return;
  if (counters) counters->counted_ = true;
  if (auto* record = PlayNum::instance.get(); record && active) record->AddPlayNnm(active->name());
}

}  // namespace pinyin
