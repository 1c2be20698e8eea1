// One software-rendered 1280 x 720 frame of the real map scene (the app's own scene file, with the
// persistent framework objects), text cached as in steady state.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/PinyinApp.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

void BM_SoftwareFrameMapScene(benchmark::State& state) {
  engine::Log::setQuiet(true);
  auto data = std::filesystem::temp_directory_path() / "pinyin-bench-map";
  pinyin::AppOptions o;
  o.dataDir = data;
  o.server = "http://127.0.0.1:9";
  o.resources = "http://127.0.0.1:9/res/";
  pinyin::PinyinApp app(o, nullptr);
  app.boot();
  for (int i = 0; i < 4; ++i) app.world().step(1.0f / 60);
  app.world().loadScene("pinyin_map");
  for (int i = 0; i < 4; ++i) app.world().step(1.0f / 60);
  engine::SoftwareRenderer renderer;
  renderer.render(app.world(), 1280, 720);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(app.world(), 1280, 720).rgba.data());
}
BENCHMARK(BM_SoftwareFrameMapScene)->Unit(benchmark::kMillisecond);

}  // namespace
