// Heap allocations and CPU per steady frame of the real map scene, as the window runs it: the
// world's frame, then the software renderer's frame (drawn only when it changed) at 1280 x 720.
// Also the time of a changing map frame (one colour changes every frame, so every frame draws).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/PinyinApp.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

namespace {
std::atomic<long> g_allocs{0};
}
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main() {
  engine::Log::setQuiet(true);
  auto data = std::filesystem::temp_directory_path() / "pinyin-bench-map-alloc";
  std::filesystem::remove_all(data);
  pinyin::AppOptions o;
  o.dataDir = data;
  o.server = "http://127.0.0.1:9";
  o.resources = "http://127.0.0.1:9/res/";
  pinyin::PinyinApp app(o, nullptr);
  app.boot();
  for (int i = 0; i < 4; ++i) app.world().step(1.0f / 60);
  app.world().loadScene("pinyin_map");
  for (int i = 0; i < 120; ++i) app.world().step(1.0f / 60);
  engine::SoftwareRenderer renderer;
  for (int i = 0; i < 10; ++i) {
    app.world().step(1.0f / 60);
    renderer.renderIfChanged(app.world(), 1280, 720);
  }
  using clock = std::chrono::steady_clock;
  const int frames = 600;
  long drawn = 0;
  const long before = g_allocs.load();
  const auto c0 = std::clock();
  for (int i = 0; i < frames; ++i) {
    app.world().step(1.0f / 60);
    drawn += renderer.renderIfChanged(app.world(), 1280, 720) != nullptr;
  }
  const double idleMs = 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC / frames;
  const long allocs = g_allocs.load() - before;
  std::printf(
      "steady map frame: %.3f allocations per frame, %ld of %d frames drawn, %.3f ms CPU per frame "
      "(%.1f %% of a core at 60 fps)\n",
      static_cast<double>(allocs) / frames, drawn, frames, idleMs, idleMs * 60 / 10);

  // A changing frame: the first panel's colour changes every frame.
  engine::Image* panel = nullptr;
  for (const auto& item : engine::collectUiDrawList(app.world()))
    if (auto* img = dynamic_cast<engine::Image*>(item.graphic); img && !panel) panel = img;
  for (int size : {720, 1080}) {
    const int w = size * 16 / 9;
    double total = 0;
    for (int i = 0; i < 200; ++i) {
      if (panel) panel->color.a = 0.5f + 0.5f * static_cast<float>(i % 2);
      app.world().step(1.0f / 60);
      auto t0 = clock::now();
      renderer.renderIfChanged(app.world(), w, size);
      total += std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    }
    std::printf("changing map frame at %dx%d: %.2f ms (render only)\n", w, size, total / 200);
  }
  std::filesystem::remove_all(data);
  return 0;
}
