#pragma once
// The app: a world with every type registered, the host bridge, and the frame loop.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace engine {
class Backend;
class HostBridge;
}  // namespace engine

namespace pinyin {

struct AppOptions {
  std::filesystem::path assetsDir = PINYIN_ASSETS_DIR;
  std::filesystem::path dataDir;
  std::optional<std::string> server;     // overrides SERVER_PATH
  std::optional<std::string> resources;  // overrides RESOURSE_PATH and FRAMEWORK_PATH
  std::optional<int> buildType;
  std::string firstScene = "pinyin_index";
};

// Registers every component type of the app: the engine's, then each system folder's, lowest
// first (the table is generated from the build's folder list).
void registerAllTypes(engine::TypeRegistry& registry);

// Runs before every frame of PinyinApp::run, for a driver of the app (a script); a frame hook
// also makes the frames unpaced (1/60 s of game time each, as fast as they run; a window still
// shows them at its own pace), and paces them itself when it must (a script while a transfer is
// outstanding). A returned status ends the run with it.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  virtual std::optional<int> beforeFrame(engine::World& world) = 0;
};

class PinyinApp {
 public:
  PinyinApp(AppOptions options, std::unique_ptr<engine::HostBridge> host);
  ~PinyinApp();

  engine::World& world() { return *world_; }
  // Loads the bootstrap scene; it takes effect at the end of the first frame.
  void boot();
  // Runs frames until the app quits, the window closes or the hook ends the run; returns the exit
  // status.
  int run(engine::Backend& backend, FrameHook* script);

 private:
  AppOptions options_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace pinyin
