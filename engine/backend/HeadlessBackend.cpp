#include "engine/backend/HeadlessBackend.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"

namespace engine {

void HeadlessBackend::present(World& world) {
  if (!paced_) return;
  using clock = std::chrono::steady_clock;
  int fps = world.app().targetFrameRate() > 0 ? world.app().targetFrameRate() : 60;
  double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
  if (nextFrame_ == 0 || now > nextFrame_ + 0.25) nextFrame_ = now;
  nextFrame_ += 1.0 / fps;
  if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
}

bool HeadlessBackend::screenshot(World&, const std::filesystem::path& file) {
  Log::warning("screenshot not available headless yet: " + file.string());
  return false;
}

}  // namespace engine
