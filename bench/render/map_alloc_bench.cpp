// Heap allocations (operator new) and CPU per steady frame of the real map scene:
//  - headless: the world's frame, then the software renderer's frame (drawn only when it changed)
//    at 1280 x 720;
//  - window (when a display is there): the app's own frame loop with the desktop host and the
//    SDL window, as main() sets them up: events, the world's frame, drawing, presenting, pacing.
// Also the time of a changing map frame (one colour changes every frame, so every frame draws).
// ALLOC_TRACE=1 prints a stack for every allocation counted (resolve with addr2line -f -C).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "app/PinyinApp.h"
#include "engine/backend/SdlBackend.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"
#include "host/desktop/DesktopHost.h"

namespace {
std::atomic<long> g_allocs{0};
std::atomic<bool> g_trace{false};
thread_local bool g_inTrace = false;

void traceAllocation(std::size_t n) {
  if (g_inTrace) return;
  g_inTrace = true;
  void* frames[24];
  int k = backtrace(frames, 24);
  char head[64];
  int len = std::snprintf(head, sizeof head, "allocation of %zu bytes\n", n);
  if (write(2, head, static_cast<size_t>(len)) < 0) {
  }
  backtrace_symbols_fd(frames, k, 2);
  g_inTrace = false;
}

void* allocate(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (g_trace.load(std::memory_order_relaxed)) traceAllocation(n);
  return std::malloc(n ? n : 1);
}

// Counting starts; backtrace() loads its unwinder on first use, so that happens before.
long startCounting() {
  void* f[2];
  backtrace(f, 2);
  g_trace = std::getenv("ALLOC_TRACE") != nullptr;
  return g_allocs.load();
}

long stopCounting(long from) {
  g_trace = false;
  return g_allocs.load() - from;
}

pinyin::AppOptions options(const char* name) {
  auto data = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(data);
  pinyin::AppOptions o;
  o.dataDir = data;
  o.server = "http://127.0.0.1:9";
  o.resources = "http://127.0.0.1:9/res/";
  return o;
}

double cpuMs(std::clock_t from, int frames) {
  return 1000.0 * static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC / frames;
}

// Loads the map, lets it settle, then counts allocations over the measured frames.
class SteadyMap : public pinyin::FrameHook {
 public:
  static constexpr int kSettle = 150, kFrames = 300;
  explicit SteadyMap(const engine::SdlBackend& backend) : backend_(backend) {}
  std::optional<int> beforeFrame(engine::World& world) override {
    if (frame_ == 4) world.loadScene("pinyin_map");
    if (frame_ == 4 + kSettle) {
      presentedBefore_ = backend_.presentedFrames();
      before_ = startCounting();
      c0_ = std::clock();
    }
    if (frame_ == 4 + kSettle + kFrames) {
      allocs = stopCounting(before_);
      ms = cpuMs(c0_, kFrames);
      presented = backend_.presentedFrames() - presentedBefore_;
      return 0;
    }
    ++frame_;
    return std::nullopt;
  }
  long allocs = 0, presented = 0;
  double ms = 0;

 private:
  const engine::SdlBackend& backend_;
  long presentedBefore_ = 0;
  int frame_ = 0;
  long before_ = 0;
  std::clock_t c0_ = 0;
};

void windowFrames() {
  auto o = options("pinyin-bench-map-alloc-window");
  auto host = std::make_unique<host::DesktopHost>();
  host::DesktopHost* desktop = host.get();
  pinyin::PinyinApp app(o, std::move(host));
  std::unique_ptr<engine::SdlBackend> backend;
  try {
    backend = std::make_unique<engine::SdlBackend>(app.world());
  } catch (const std::exception& e) {
    std::printf("window: not measured (%s)\n", e.what());
    return;
  }
  desktop->attach(backend->renderer());
  app.boot();
  SteadyMap hook(*backend);
  app.run(*backend, &hook);
  std::printf(
      "window, steady map frame: %.3f allocations per frame over %d frames, %ld frames presented, %.3f ms CPU per "
      "frame\n",
      static_cast<double>(hook.allocs) / SteadyMap::kFrames, SteadyMap::kFrames, hook.presented, hook.ms);
  std::filesystem::remove_all(o.dataDir);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main() {
  engine::Log::setQuiet(true);
  auto o = options("pinyin-bench-map-alloc");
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
  const long before = startCounting();
  const auto c0 = std::clock();
  for (int i = 0; i < frames; ++i) {
    app.world().step(1.0f / 60);
    drawn += renderer.renderIfChanged(app.world(), 1280, 720) != nullptr;
  }
  const double idleMs = cpuMs(c0, frames);
  const long allocs = stopCounting(before);
  std::printf(
      "headless, steady map frame: %.3f allocations per frame, %ld of %d frames drawn, %.3f ms CPU per frame "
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
  std::filesystem::remove_all(o.dataDir);

  windowFrames();
  return 0;
}
