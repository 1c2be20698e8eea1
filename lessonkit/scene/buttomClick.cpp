/*
 * Logs the requested scene name, then hands it unchanged to the world's scene loader.
 */
#include "lessonkit/scene/buttomClick.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin {

void buttomClick::buttonClick(std::string val) {
  engine::Log::info("val" + val);
  world().loadScene(val);
}

}  // namespace pinyin
