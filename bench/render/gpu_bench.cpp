// The real map scene (1280 x 720, the app's own scene file with the persistent framework
// objects) drawn through SdlRenderer: on an accelerated renderer of a hidden window, when SDL
// gives one, and on SDL's software renderer over a surface. Textures are cached as in steady
// state; every iteration draws the whole draw list again, as a changing frame does, or (Unchanged)
// goes through renderIfChanged, as the window's idle frames do. "CPU" is the calling thread; the
// process column adds driver threads (Mesa's llvmpipe under Xvfb). The label names the SDL
// renderer and the GL driver's GL_RENDERER.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/PinyinApp.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

constexpr int kW = 1280, kH = 720;

struct MapApp {
  pinyin::PinyinApp app{options(), nullptr};
  static pinyin::AppOptions options() {
    engine::Log::setQuiet(true);
    pinyin::AppOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "pinyin-bench-gpu";
    o.server = "http://127.0.0.1:9";
    o.resources = "http://127.0.0.1:9/res/";
    return o;
  }
  MapApp() {
    app.boot();
    for (int i = 0; i < 4; ++i) app.world().step(1.0f / 60);
    app.world().loadScene("pinyin_map");
    for (int i = 0; i < 4; ++i) app.world().step(1.0f / 60);
  }
};

void run(benchmark::State& state, SDL_Renderer* target, bool present, bool unchanged = false) {
  MapApp map;
  engine::SoftwareRenderer reference;
  {
    engine::SdlRenderer gpu(target, reference);
    gpu.render(map.app.world(), kW, kH);
    gpu.renderIfChanged(map.app.world(), kW, kH);
    long drawn = 0;
    for (auto _ : state) {
      bool drew = true;
      if (unchanged)
        drew = gpu.renderIfChanged(map.app.world(), kW, kH);
      else
        gpu.render(map.app.world(), kW, kH);
      if (drew) ++drawn;
      if (present && drew) SDL_RenderPresent(target);
    }
    state.counters["textures"] = static_cast<double>(gpu.cachedTextures());
    state.counters["drawn"] = static_cast<double>(drawn);
  }
}

std::string driverName(SDL_Renderer* target) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(target, &info);
  std::string name = info.name ? info.name : "?";
  using GetString = const unsigned char* (*)(unsigned);
  auto get = SDL_GL_GetCurrentContext() ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
  if (const unsigned char* gl = get ? get(0x1F01) : nullptr)
    name += std::string(" / ") + reinterpret_cast<const char*>(gl);
  return name;
}

void accelerated(benchmark::State& state, bool unchanged) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  SDL_Renderer* target = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (target) {
    state.SetLabel(driverName(target));
    run(state, target, true, unchanged);
    SDL_DestroyRenderer(target);
  } else {
    state.SkipWithError("no accelerated renderer");
  }
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_SdlRendererMapAccelerated(benchmark::State& state) { accelerated(state, false); }
BENCHMARK(BM_SdlRendererMapAccelerated)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SdlRendererMapAccelerated)->Unit(benchmark::kMillisecond);

void BM_SdlRendererMapUnchanged(benchmark::State& state) { accelerated(state, true); }
BENCHMARK(BM_SdlRendererMapUnchanged)->Unit(benchmark::kMicrosecond);

void BM_SdlRendererMapSoftwareSurface(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (target) {
    run(state, target, false);
    SDL_DestroyRenderer(target);
  } else {
    state.SkipWithError("no software renderer");
  }
  if (surface) SDL_FreeSurface(surface);
}
BENCHMARK(BM_SdlRendererMapSoftwareSurface)->Unit(benchmark::kMillisecond);

}  // namespace
