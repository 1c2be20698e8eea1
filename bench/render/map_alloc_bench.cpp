// Heap allocations (malloc, calloc, realloc; operator new goes through malloc) and CPU per steady
// frame of the real map scene, on the frame loop's thread (other threads in brackets):
//  - headless: the world's frame, then the software renderer's frame (drawn only when it changed)
//    at 1280 x 720;
//  - window (when a display is there): the app's own frame loop with the desktop host and the
//    SDL window, as main() sets them up: events, the world's frame, drawing, presenting, pacing;
//    then the same through the SDL renderer when the window gets an accelerated one.
// Also the time of a changing map frame: the first image drawn, the full-screen background
// picture, turns half transparent and back every frame, so every frame is drawn whole (the
// background colour, the picture tinted or copied, then everything over it).
// ALLOC_TRACE=1 prints a stack for every allocation counted (resolve with addr2line -f -C).
// This binary replaces glibc's malloc family with counting calls to glibc's own.
#include <SDL.h>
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

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> g_allocs{0}, g_otherThreads{0};
std::atomic<bool> g_trace{false};
thread_local bool t_loopThread = false;
thread_local bool t_inTrace = false;

void traceAllocation(std::size_t n) {
  t_inTrace = true;
  void* frames[24];
  int k = backtrace(frames, 24);
  char head[64];
  int len = std::snprintf(head, sizeof head, "allocation of %zu bytes\n", n);
  if (write(2, head, static_cast<size_t>(len)) < 0) {
  }
  backtrace_symbols_fd(frames, k, 2);
  t_inTrace = false;
}

void count(std::size_t n) {
  if (t_inTrace) return;
  if (!t_loopThread) {
    g_otherThreads.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (g_trace.load(std::memory_order_relaxed)) traceAllocation(n);
}

struct Count {
  long loop, others;
};

// Counting starts; backtrace() loads its unwinder on first use, so that happens before.
Count startCounting() {
  void* f[2];
  backtrace(f, 2);
  g_trace = std::getenv("ALLOC_TRACE") != nullptr;
  return {g_allocs.load(), g_otherThreads.load()};
}

Count stopCounting(Count from) {
  g_trace = false;
  return {g_allocs.load() - from.loop, g_otherThreads.load() - from.others};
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

// Moves the mouse, through the window's event queue, to the middle of the first button drawn.
void hoverFirstButton(engine::World& world, const engine::SdlBackend& backend) {
  for (const engine::UiDrawItem& item : engine::collectUiDrawList(world)) {
    if (!item.graphic->raycastTarget || !item.graphic->object().getComponent<engine::Button>()) continue;
    engine::Vec2 mid = (item.corners[0] + item.corners[2]) * 0.5f;
    engine::Vec2 p = engine::SoftwareRenderer::viewportFor(backend.windowWidth(), backend.windowHeight()).toPixels(mid);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(SDL_GetMouseFocus());
    e.motion.x = static_cast<Sint32>(p.x);
    e.motion.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
    return;
  }
}

// Loads the map, lets it settle (the mouse resting on a button when hover), then counts
// allocations over the measured frames.
class SteadyMap : public pinyin::FrameHook {
 public:
  static constexpr int kSettle = 150, kFrames = 300;
  SteadyMap(const engine::SdlBackend& backend, bool hover) : backend_(backend), hover_(hover) {}
  std::optional<int> beforeFrame(engine::World& world) override {
    if (frame_ == 4) world.loadScene("pinyin_map");
    if (frame_ == 4 + kSettle / 2 && hover_) hoverFirstButton(world, backend_);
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
  Count allocs{};
  long presented = 0;
  double ms = 0;

 private:
  const engine::SdlBackend& backend_;
  bool hover_;
  long presentedBefore_ = 0;
  int frame_ = 0;
  Count before_{};
  std::clock_t c0_ = 0;
};

void windowFrames(bool gpu, bool hover) {
  const char* label = gpu ? "window through the SDL renderer" : hover ? "window, the mouse on a button" : "window";
  auto o = options("pinyin-bench-map-alloc-window");
  auto host = std::make_unique<host::DesktopHost>();
  host::DesktopHost* desktop = host.get();
  pinyin::PinyinApp app(o, std::move(host));
  std::unique_ptr<engine::SdlBackend> backend;
  try {
    setenv("PINYIN_RENDERER", gpu ? "gpu" : "software", 1);
    backend = std::make_unique<engine::SdlBackend>(app.world());
  } catch (const std::exception& e) {
    std::printf("%s: not measured (%s)\n", label, e.what());
    return;
  }
  if (gpu && !backend->drawsOnGpu()) {
    std::printf("%s: not measured (no accelerated renderer)\n", label);
    return;
  }
  desktop->attach(backend->renderer());
  app.boot();
  SteadyMap hook(*backend, hover);
  app.run(*backend, &hook);
  std::printf(
      "%s, steady map frame: %.3f allocations per frame (other threads %.3f) over %d frames, %ld frames presented, "
      "%.3f ms CPU per frame\n",
      label, static_cast<double>(hook.allocs.loop) / SteadyMap::kFrames,
      static_cast<double>(hook.allocs.others) / SteadyMap::kFrames, SteadyMap::kFrames, hook.presented, hook.ms);
  std::filesystem::remove_all(o.dataDir);
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  count(n);
  return __libc_malloc(n);
}
void* calloc(std::size_t k, std::size_t n) {
  count(k * n);
  return __libc_calloc(k, n);
}
void* realloc(void* p, std::size_t n) {
  count(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

int main() {
  t_loopThread = true;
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
  const Count before = startCounting();
  const auto c0 = std::clock();
  for (int i = 0; i < frames; ++i) {
    app.world().step(1.0f / 60);
    drawn += renderer.renderIfChanged(app.world(), 1280, 720) != nullptr;
  }
  const double idleMs = cpuMs(c0, frames);
  const Count allocs = stopCounting(before);
  std::printf(
      "headless, steady map frame: %.3f allocations per frame (other threads %.3f), %ld of %d frames drawn, %.3f ms "
      "CPU "
      "per frame (%.1f %% of a core at 60 fps)\n",
      static_cast<double>(allocs.loop) / frames, static_cast<double>(allocs.others) / frames, drawn, frames, idleMs,
      idleMs * 60 / 10);

  // A changing frame: the first image's alpha changes every frame.
  engine::Image* first = nullptr;
  for (const auto& item : engine::collectUiDrawList(app.world()))
    if (auto* img = dynamic_cast<engine::Image*>(item.graphic); img && !first) first = img;
  for (int size : {720, 1080}) {
    const int w = size * 16 / 9;
    double total = 0;
    for (int i = 0; i < 200; ++i) {
      if (first) first->color.a = 0.5f + 0.5f * static_cast<float>(i % 2);
      app.world().step(1.0f / 60);
      auto t0 = clock::now();
      renderer.renderIfChanged(app.world(), w, size);
      total += std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    }
    std::printf("changing map frame at %dx%d: %.2f ms (render only)\n", w, size, total / 200);
  }
  std::filesystem::remove_all(o.dataDir);

  windowFrames(false, false);
  windowFrames(false, true);
  windowFrames(true, false);
  return 0;
}
