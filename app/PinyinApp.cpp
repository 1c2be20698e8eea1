/*
 * Builds a world from the options and runs it frame by frame. The constructor settles the shared
 * GLOBAL_CONST values, then creates the world, registers its types and gives it the host; boot()
 * asks for the first scene before run() starts. On each pass run() asks the hook, or without one
 * the quit flag, whether to stop, then polls the backend, steps the world and presents it.
 */
#include "app/PinyinApp.h"

#include <chrono>

#include "engine/backend/Backend.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/loadStatic.h"

namespace pinyin {

PinyinApp::PinyinApp(AppOptions options, std::unique_ptr<engine::HostBridge> host) : options_(std::move(options)) {
  // The reset has to precede the overrides, which it would otherwise undo; an option left unset
  // changes nothing here.
  GLOBAL_CONST::reset();
  if (options_.server) GLOBAL_CONST::SERVER_PATH = *options_.server;
  if (options_.resources) GLOBAL_CONST::RESOURSE_PATH = GLOBAL_CONST::FRAMEWORK_PATH = *options_.resources;
  if (options_.buildType) GLOBAL_CONST::buildType = static_cast<int16_t>(*options_.buildType);
  loadStatic::isFirseLoad = true;
  world_ = std::make_unique<engine::World>(engine::World::Options{options_.assetsDir, options_.dataDir});
  registerAllTypes(world_->registry());
  world_->setHost(std::move(host));
  // Web pages open through the host (a browser on the desktop).
  world_->app().setUrlHandler([w = world_.get()](const std::string& url) { w->host().call("openURL", {url}); });
  world_->app().setTargetFrameRate(60);
}

PinyinApp::~PinyinApp() = default;

void PinyinApp::boot() { world_->loadScene(options_.firstScene); }

int PinyinApp::run(engine::Backend& backend, FrameHook* script) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (true) {
    if (script) {
      if (auto status = script->beforeFrame(*world_)) return *status;
    } else if (world_->app().quitRequested()) {
      return 0;
    }
    if (!backend.pollEvents(*world_)) return 0;
    float dt = 1.0f / 60.0f;
    if (backend.paced() && !script) {
      auto now = clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (dt > 0.33f) dt = 0.33f;  // a stall must not drain countdowns at once
      // Two equal clock readings give a step of 0, so a nominal frame replaces it.
      if (dt <= 0) dt = 1.0f / 60.0f;
    }
    world_->step(dt);
    backend.present(*world_);
    if (world_->app().quitRequested() && !script) return 0;
  }
}

}  // namespace pinyin
