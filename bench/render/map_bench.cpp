// Software-rendered frames of the real map scene (the app's own scene file, with the persistent
// framework objects), text and pictures cached as in steady state:
//  - a whole frame (render) at 1280 x 720 and 1920 x 1080;
//  - a changing frame through renderIfChanged, as the window draws: the full-screen background's
//    alpha flips every frame (the whole frame is blended again), or one lesson button's colour
//    flips (only its pixels are drawn again).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/PinyinApp.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

namespace {

struct MapApp {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "pinyin-bench-map";
  std::unique_ptr<pinyin::PinyinApp> app;
  MapApp() {
    engine::Log::setQuiet(true);
    pinyin::AppOptions o;
    o.dataDir = data;
    o.server = "http://127.0.0.1:9";
    o.resources = "http://127.0.0.1:9/res/";
    app = std::make_unique<pinyin::PinyinApp>(o, nullptr);
    app->boot();
    for (int i = 0; i < 4; ++i) app->world().step(1.0f / 60);
    app->world().loadScene("pinyin_map");
    for (int i = 0; i < 4; ++i) app->world().step(1.0f / 60);
  }
  // The first picture covering the whole canvas, or the first small picture (a lesson button).
  engine::Image* picture(bool fullScreen) {
    for (const auto& item : engine::collectUiDrawList(app->world())) {
      auto* img = dynamic_cast<engine::Image*>(item.graphic);
      if (!img || !img->sprite) continue;
      float w = (item.corners[2] - item.corners[1]).length();
      if (fullScreen ? w >= 1900 : w < 300) return img;
    }
    return nullptr;
  }
};

MapApp& mapApp() {
  static MapApp app;
  return app;
}

void BM_MapFrameWhole(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
  engine::World& world = mapApp().app->world();
  engine::SoftwareRenderer renderer;
  renderer.render(world, w, h);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(world, w, h).rgba.data());
}
BENCHMARK(BM_MapFrameWhole)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

void changing(benchmark::State& state, bool fullScreen) {
  const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
  engine::World& world = mapApp().app->world();
  engine::Image* img = mapApp().picture(fullScreen);
  if (!img) {
    state.SkipWithError("no such picture on the map");
    return;
  }
  const engine::Color was = img->color;
  engine::SoftwareRenderer renderer;
  renderer.renderIfChanged(world, w, h);
  long drawn = 0, i = 0;
  double pixels = 0;
  for (auto _ : state) {
    img->color.a = ++i % 2 ? 0.5f : 1.0f;
    drawn += renderer.renderIfChanged(world, w, h) != nullptr;
    for (const auto& b : renderer.redrawn()) pixels += static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0);
  }
  img->color = was;
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
  state.counters["redrawn_share"] =
      benchmark::Counter(pixels / (static_cast<double>(w) * h), benchmark::Counter::kAvgIterations);
}

void BM_MapFrameChangingBackground(benchmark::State& state) { changing(state, true); }
void BM_MapFrameChangingButton(benchmark::State& state) { changing(state, false); }
BENCHMARK(BM_MapFrameChangingBackground)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameChangingButton)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace
