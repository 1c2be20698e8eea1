#include "progress/learningEvents.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "frame/globalData.h"
#include "progress/LearningLog.h"

namespace pinyin::learningEvents {

namespace {
// Play time not yet written, kept per world.
struct PlayClock : engine::FrameSystem {
  double seconds = 0;
};

std::string activeScene(engine::World& world) {
  engine::Scene* s = world.activeScene();
  return s ? s->name() : std::string();
}
}  // namespace

std::string letterOf(const std::string& scene) {
  for (const auto& lesson : lessonCatalogue())
    if (scene == lesson.scene) return lesson.key;
  return {};
}

void lessonStarted(engine::World& world, const std::string& scene) {
  if (!scene.empty()) LearningLog::of(world).lessonStarted(scene, world.time().now());
}

void lessonFinished(engine::World& world, const std::string& scene, int stars) {
  if (!scene.empty()) LearningLog::of(world).lessonFinished(scene, stars, world.time().now());
}

void readAloud(engine::World& world, bool passed) {
  std::string scene = activeScene(world);
  LearningLog::of(world).readAloud(scene, letterOf(scene), passed, world.time().now());
}

void playTime(engine::World& world, float seconds) {
  if (!(seconds > 0)) return;
  auto* clock = world.system<PlayClock>();
  if (!clock) clock = static_cast<PlayClock*>(world.addSystem(std::make_unique<PlayClock>()));
  clock->seconds += seconds;
  if (clock->seconds < 60) return;
  clock->seconds -= 60;
  LearningLog::of(world).played(60, world.time().now());
}

}  // namespace pinyin::learningEvents
