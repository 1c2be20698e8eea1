// Software-rendered frames of the real loading screen (the framework's loading prefab as the app
// shows it between scenes): its full-screen picture with the progress bar growing every frame.
// Reports the CPU time of renderIfChanged per frame (as the window draws) and of a whole render.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/PinyinApp.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "frame/loadingMain.h"

namespace {

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool shown() {
  auto* l = pinyin::loadingMain::instance.get();
  engine::SceneObject* panel = l ? l->object().find("Panel") : nullptr;
  return panel && panel->activeInHierarchy();
}

}  // namespace

int main() {
  engine::Log::setQuiet(true);
  auto data = std::filesystem::temp_directory_path() / "pinyin-bench-loading";
  for (int size : {720, 1080}) {
    const int w = size * 16 / 9;
    std::filesystem::remove_all(data);
    pinyin::AppOptions o;
    o.dataDir = data;
    o.server = "http://127.0.0.1:9";
    o.resources = "http://127.0.0.1:9/res/";
    pinyin::PinyinApp app(o, nullptr);
    app.boot();
    engine::World& world = app.world();
    for (int i = 0; i < 4; ++i) world.step(1.0f / 60);
    world.loadScene("pinyin_map");
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60);
    auto* loader = pinyin::loadingMain::instance.get();
    if (!loader) {
      std::printf("no loading screen\n");
      return 1;
    }
    // Back to the map through the loading screen; it waits for the start button at the end.
    loader->loadScenseSyncByName("pinyin_map", "", false, "");
    engine::SoftwareRenderer changed, whole;
    std::vector<double> changedMs, wholeMs;
    for (int i = 0; i < 600 && shown(); ++i) {
      world.step(1.0f / 60);
      double t0 = threadMs();
      const bool drawn = changed.renderIfChanged(world, w, size) != nullptr;
      double t1 = threadMs();
      whole.render(world, w, size);
      double t2 = threadMs();
      if (i >= 2 && drawn) {  // the first frames make the pictures
        changedMs.push_back(t1 - t0);
        wholeMs.push_back(t2 - t1);
      }
    }
    if (const char* png = std::getenv("LOADING_PNG")) engine::savePng(whole.frame(), png);
    std::printf(
        "loading screen at %dx%d: %zu changing frames, %.3f ms per frame (renderIfChanged), %.3f ms whole render "
        "(median CPU)\n",
        w, size, changedMs.size(), median(changedMs), median(wholeMs));
  }
  std::filesystem::remove_all(data);
  return 0;
}
