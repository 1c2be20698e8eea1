// The headless app's own frame loop on the real map allocates nothing once the map has settled:
// the world's frame (host, packages and HTTP polls, starts, events, updates, routines, animators,
// the play-time check) and the backend's present. Counts on the calling thread only, so the HTTP
// worker's own buffers do not count: every heap allocation under AddressSanitizer, operator new
// otherwise (this binary replaces it for that).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "app/PinyinApp.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer its allocation hook sees every heap allocation: operator new and the
// C libraries' malloc (SQLite, SDL) alike.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
void countAllocation(const volatile void*, std::size_t) {
  if (t_counting) ++t_allocations;
}
void ignoreFree(const volatile void*) {}
bool installCounting() { return __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0; }
}  // namespace
#else
namespace {
void* allocate(std::size_t n) {
  if (t_counting) ++t_allocations;
  return std::malloc(n ? n : 1);
}
bool installCounting() { return true; }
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
#endif

namespace {

// Opens a scene after the first frames, lets it settle, then counts, frame by frame, the
// allocations and whether the frame wrote the store.
class SteadyScene : public pinyin::FrameHook {
 public:
  static constexpr int kSettle = 240, kFrames = 600;
  explicit SteadyScene(std::string scene) : scene_(std::move(scene)) {}
  std::optional<int> beforeFrame(engine::World& world) override {
    const int measured = frame_ - (4 + kSettle);
    if (measured > 0) {  // the frame just run
      const bool wrote = world.store().revision() != revision_;
      allocations += t_allocations;
      if (wrote) ++writingFrames;
      if (t_allocations > 0 && !wrote) ++allocatingFrames;
    }
    if (frame_ == 4) world.loadScene(scene_);
    if (measured == 0) reached = world.activeScene() ? world.activeScene()->name() : "";
    if (measured == kFrames) {
      t_counting = false;
      return 0;
    }
    if (measured >= 0) {
      revision_ = world.store().revision();
      t_allocations = 0;
      t_counting = true;
    }
    ++frame_;
    return std::nullopt;
  }
  std::string reached;
  long allocations = 0;      // over the measured frames
  int allocatingFrames = 0;  // frames that allocated without writing the store
  int writingFrames = 0;

 private:
  std::string scene_;
  int frame_ = 0;
  uint64_t revision_ = 0;
};

// With a play-time limit the check writes the time left through to the store once a second; that
// write is SQLite's (a transaction on the file) and the only frame work that may allocate.
TEST(SteadyFrame, TheMapInTheHeadlessAppAllocatesNothing) {
  struct Case {
    const char* name;
    const char* timeLimit;  // stored seconds left; "" is no limit
  };
  for (const Case& c : {Case{"no limit", ""}, Case{"an hour left", "3600"}}) {
    SCOPED_TRACE(c.name);
    engine::Log::setQuiet(true);
    auto data = std::filesystem::temp_directory_path() / ("pinyin-steady-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
      pinyin::AppOptions o;
      o.dataDir = data;
      o.server = "http://127.0.0.1:9";
      o.resources = "http://127.0.0.1:9/res/";
      ASSERT_TRUE(installCounting());
      pinyin::PinyinApp app(o, nullptr);
      if (*c.timeLimit) app.world().store().setString("TimeOutStorage", c.timeLimit);
      engine::HeadlessBackend backend(/*paced=*/false);
      app.boot();
      SteadyScene hook("pinyin_map");
      EXPECT_EQ(app.run(backend, &hook), 0);
      EXPECT_EQ(hook.reached, "pinyin_map");
      EXPECT_EQ(hook.allocatingFrames, 0) << "of " << SteadyScene::kFrames << " frames";
      if (*c.timeLimit) {
        EXPECT_GE(hook.writingFrames, SteadyScene::kFrames / 60 - 1);  // once a second
        EXPECT_LE(hook.writingFrames, SteadyScene::kFrames / 60 + 1);
      } else {
        EXPECT_EQ(hook.writingFrames, 0);
        EXPECT_EQ(hook.allocations, 0);
      }
    }
    std::filesystem::remove_all(data);
    engine::Log::setQuiet(false);
  }
}

}  // namespace
