/*
 * Paces frames against a running deadline when asked to, and draws only when a screenshot is
 * requested.
 */
#include "engine/backend/HeadlessBackend.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

HeadlessBackend::HeadlessBackend(bool paced) : paced_(paced) {}
// Defined here, where SoftwareRenderer is a complete type, as the unique_ptr needs to delete it.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::present(World& world) {
  if (!paced_) return;
  using clock = std::chrono::steady_clock;
  int fps = world.app().targetFrameRate() > 0 ? world.app().targetFrameRate() : 60;
  double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
  // Small delays are caught up: at 50 fps, a deadline of 10.00 met at 10.05 moves to 10.02 and
  // nothing sleeps. Over 0.25 s late, pacing restarts from now.
  if (nextFrame_ == 0 || now > nextFrame_ + 0.25) nextFrame_ = now;
  nextFrame_ += 1.0 / fps;
  if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
}

bool HeadlessBackend::screenshot(World& world, const std::filesystem::path& file) {
  if (!renderer_) renderer_ = std::make_unique<SoftwareRenderer>();
  bool ok = savePng(renderer_->render(world, 1280, 720), file);
  if (!ok) Log::error("cannot write screenshot " + file.string());
  return ok;
}

}  // namespace engine
