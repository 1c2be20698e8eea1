/*
 * Walks a marker through the group stops one per fixed step, then opens the tapped group's scene.
 * A button click stores the target and sets starMove; fixedUpdate() advances nowIndex until the
 * target stop is reached and clears starMove before loading, so the scene is opened once per
 * click.
 */
#include "games/runner/menue.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/resources/SceneSources.h"
#include "frame/loadingMain.h"
#include "games/runner/groupFetch.h"
#include "games/runner/scoreCompute.h"

namespace pinyin::menue {

engine::Ref<player> player::instance;

const std::vector<std::string>& player::groups() const { return pingyin::groupList(); }

void player::start() {
  instance = this;
  positions.clear();
  engine::SceneObject* parent = object().parent();
  engine::Scene* scene = object().scene();
  for (const auto& g : groups()) {
    engine::SceneObject* stop = parent ? parent->find(g) : (scene ? scene->findRoot(g) : nullptr);
    // A missing stop still gets an entry, the walker's own position, so positions keeps the same
    // indexes as groups().
    engine::Vec3 p = stop ? stop->transform().position() : transform().position();
    positions.push_back({p.x, p.y});
  }
}

void player::onDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void player::fixedUpdate() {
  if (!starMove || !tapButtonObject) return;
  const auto& list = groups();
  auto it = std::find(list.begin(), list.end(), tapButtonObject->name());
  if (it == list.end()) {
    starMove = false;
    return;
  }
  int target = static_cast<int>(it - list.begin());
  // For target 2 the walker visits stops 0, 1 and 2, leaving nowIndex at 3; the arrival test below
  // needs nowIndex past the target.
  if (nowIndex <= target && static_cast<size_t>(nowIndex) < positions.size()) {
    engine::Vec3 p = transform().position();
    transform().setPosition(
        {positions[static_cast<size_t>(nowIndex)].x, positions[static_cast<size_t>(nowIndex)].y, p.z});
    ++nowIndex;
  }
  if (transform().position().x == positions[static_cast<size_t>(target)].x && nowIndex > target) {
    starMove = false;
    // The tapped stop's package check fetches the group when needed and opens it; without one the
    // scene opens directly.
    if (pingyin::fetchAndOpen(tapButtonObject.get(), *it)) return;
    if (world().sceneSources().exists(*it))
      world().loadScene(*it);
    else if (auto* loading = loadingMain::instance.get())
      loading->loadScenseSyncByName(*it, "", false, *it);
  }
}

void groupButton::onClick() {
  auto* walker = player::instance.get();
  // Clicks during a walk are ignored, so the target cannot change midway. Each accepted walk
  // restarts from the first stop.
  if (!walker || walker->starMove) return;
  walker->tapButtonObject = &object();
  walker->nowIndex = 0;
  walker->starMove = true;
}

}  // namespace pinyin::menue
