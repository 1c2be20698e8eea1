// Process start to the first frame of "Welcome", headless (run it a few times; it prints ms).
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/PinyinApp.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"

int main() {
  auto t0 = std::chrono::steady_clock::now();
  engine::Log::setQuiet(true);
  auto data = std::filesystem::temp_directory_path() / "pinyin-bench-startup";
  std::filesystem::remove_all(data);
  pinyin::AppOptions o;
  o.dataDir = data;
  pinyin::PinyinApp app(o, nullptr);
  app.boot();
  int frames = 0;
  while (!(app.world().activeScene() && app.world().activeScene()->name() == "Welcome") && frames < 100) {
    app.world().step(1.0f / 60);
    ++frames;
  }
  app.world().step(1.0f / 60);  // the first frame of Welcome
  auto t1 = std::chrono::steady_clock::now();
  std::printf("start to first Welcome frame: %.2f ms (%d frames)\n",
              std::chrono::duration<double, std::milli>(t1 - t0).count(), frames + 1);
  std::filesystem::remove_all(data);
  return 0;
}
