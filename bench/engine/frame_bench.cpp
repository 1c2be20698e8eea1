// One frame of a 2,000-object scene, every object with a frame callback; also counts heap
// allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace {
std::atomic<long> g_allocs{0};
}
// Counts from process start, setup included, which is why the benchmark reports a difference of
// two readings.
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  // At the 1/64 s step used below, each call adds 90 / 64 = 1.40625 to angle.
  void update() override { angle += world().time().deltaTime() * 90.0f; }
};

// Each call builds its own world, so no objects carry over when the benchmark library repeats the
// function to settle on an iteration count.
void BM_Frame2000(benchmark::State& state) {
  engine::Log::setQuiet(true);
  auto tmp = std::filesystem::temp_directory_path() / "pinyin-bench-frame";
  engine::World world({tmp / "assets", tmp / "data"});
  world.registry().add<Spinner>("Spinner");
  for (int i = 0; i < 2000; ++i) world.createObject("o" + std::to_string(i))->addComponent<Spinner>();
  for (int i = 0; i < 10; ++i) world.step(1.0f / 64);  // starts, warm-up
  // Read after the warm-up, so creating the objects and running their first frames stay out of the
  // average.
  long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    world.step(1.0f / 64);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
