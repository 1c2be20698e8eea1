// The headless app's own frame loop on the real map allocates nothing once the map has settled:
// the world's frame (host, packages and HTTP polls, starts, events, updates, routines, animators,
// the play-time check) and the backend's present. Counts on the calling thread only, so the HTTP
// worker's own buffers do not count: every heap allocation under AddressSanitizer, operator new
// otherwise (this binary replaces it for that).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/PinyinApp.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/host/HostBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"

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

// The app on a data folder, with a server that never answers (nothing of it is needed here).
pinyin::AppOptions offline(const std::filesystem::path& data) {
  pinyin::AppOptions o;
  o.dataDir = data;
  o.server = "http://127.0.0.1:9";
  o.resources = "http://127.0.0.1:9/res/";
  return o;
}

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
      ASSERT_TRUE(installCounting());
      pinyin::PinyinApp app(offline(data), nullptr);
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

// The software renderer drawing the map again every frame, in part (a button changes) and whole
// (the background changes), with an overlay like the desktop host's toast: a closure holding a
// weak pointer, which a std::function keeps on the heap.
TEST(SteadyFrame, TheSoftwareRendererDrawingTheMapAllocatesNothing) {
  engine::Log::setQuiet(true);
  auto data = std::filesystem::temp_directory_path() / ("pinyin-steady-render-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    ASSERT_TRUE(installCounting());
    pinyin::PinyinApp app(offline(data), nullptr);
    app.boot();
    engine::World& world = app.world();
    for (int i = 0; i < 4; ++i) world.step(1.0f / 60);
    world.loadScene("pinyin_map");
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    engine::Image *background = nullptr, *button = nullptr;
    for (const engine::UiDrawItem& item : engine::collectUiDrawList(world)) {
      auto* image = dynamic_cast<engine::Image*>(item.graphic);
      if (!image || !image->sprite) continue;
      const float width = (item.corners[2] - item.corners[1]).length();
      if (!background && width >= 1900) background = image;
      if (!button && width < 300) button = image;
    }
    ASSERT_TRUE(background && button);

    auto toast = std::make_shared<std::string>("toast");
    std::weak_ptr<std::string> weak = toast;
    engine::SoftwareRenderer renderer;
    int overlayRuns = 0;
    renderer.addOverlay(
        [weak, &overlayRuns](engine::SoftwareRenderer& g) {
          ++overlayRuns;
          if (auto t = weak.lock()) {
            g.fillPanel({700, 150, 520, 90}, {0.2f, 0.2f, 0.2f, 0.9f}, 45);
            g.drawText(*t, {740, 160, 440, 70}, 40, 4, {1, 1, 1, 1});
          }
        },
        [weak]() -> uint64_t { return weak.lock() ? 7 : 1; });
    auto frame = [&](int i) {
      button->color.a = i % 2 ? 0.5f : 1.0f;
      if (i % 4 == 3) background->color.a = background->color.a < 1 ? 1.0f : 0.5f;
      world.step(1.0f / 60);
      return renderer.renderIfChanged(world, 1280, 720) != nullptr;
    };
    for (int i = 0; i < 8; ++i) frame(i);
    constexpr int kFrames = 40;
    int drawn = 0;
    overlayRuns = 0;
    t_allocations = 0;
    t_counting = true;
    for (int i = 0; i < kFrames; ++i) drawn += frame(i);
    t_counting = false;
    EXPECT_EQ(drawn, kFrames);
    EXPECT_GE(overlayRuns, kFrames);
    EXPECT_EQ(t_allocations, 0) << "over " << kFrames << " frames";
  }
  std::filesystem::remove_all(data);
  engine::Log::setQuiet(false);
}

// A stroke being traced over the map, between two guide points: the pen's collider moves over
// one guide point's collider among others, the ink line's points and reveal change, and the
// software renderer draws every frame whole. Once the buffers have grown, no frame allocates.
TEST(SteadyFrame, TracingAStrokeAllocatesNothing) {
  engine::Log::setQuiet(true);
  auto data = std::filesystem::temp_directory_path() / ("pinyin-steady-trace-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    ASSERT_TRUE(installCounting());
    pinyin::PinyinApp app(offline(data), nullptr);
    app.boot();
    engine::World& world = app.world();
    for (int i = 0; i < 4; ++i) world.step(1.0f / 60);
    world.loadScene("pinyin_map");
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);

    engine::SceneObject* stroke = world.createObject("stroke");
    constexpr int kPoints = 8;
    for (int i = 0; i < kPoints; ++i) {
      engine::SceneObject* point = world.createObject("point", stroke);
      point->transform().setLocalPosition({-3.5f + i, 0, 0});
      point->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    }
    engine::SceneObject* pen = world.createObject("pen");
    pen->addComponent<engine::CircleCollider2D>()->radius = 0.3f;
    auto* ink = world.createObject("ink")->addComponent<engine::LineRenderer>();
    ink->setPositionCount(kPoints);
    ink->setWidth(0.2f, 0.2f);
    ink->setColors({0, 0, 0, 1}, {0.5f, 0, 0, 1});  // pieces along the line
    engine::SoftwareRenderer renderer;
    auto frame = [&](int i) {
      const float t = static_cast<float>(i % 80) / 80;
      pen->transform().setLocalPosition({-0.6f + 0.2f * t, 0.1f * static_cast<float>(i % 3), 0});
      ink->setPosition(i % kPoints, {-3.5f + static_cast<float>(i % kPoints), 0.1f * static_cast<float>(i % 5), 0});
      ink->setReveal(t);
      world.step(1.0f / 60);
      return renderer.renderIfChanged(world, 1280, 720) != nullptr;
    };
    for (int i = 0; i < 100; ++i) frame(i);
    constexpr int kFrames = 80;
    int drawn = 0;
    t_allocations = 0;
    t_counting = true;
    for (int i = 100; i < 100 + kFrames; ++i) drawn += frame(i);
    t_counting = false;
    EXPECT_EQ(drawn, kFrames);
    EXPECT_EQ(t_allocations, 0) << "over " << kFrames << " frames";
  }
  std::filesystem::remove_all(data);
  engine::Log::setQuiet(false);
}

}  // namespace
