/*
 * Runs one frame of a catching step: first the caught insect's fall, then the check that moves on
 * once the container is empty.
 */
#include "lessonkit/catchStep.h"

#include <string>

#include "engine/platform/Log.h"

namespace pinyin::kit {

bool CatchStep::update(float dt, const engine::SceneObject* container, engine::SceneObject* from,
                       engine::SceneObject* to) {
  // The name is copied first because the update may let go of the insect.
  std::string falling = fall.falling() ? fall.chongzi->name() : "";
  fall.update(dt);
  if (!falling.empty() && !fall.falling()) engine::Log::info("虫子落下了：" + falling);
  if (done || !containerEmpty(container)) return false;
  done = true;
  moveOn(from, to);
  return true;
}

}  // namespace pinyin::kit
