#pragma once
// Runs the real app (built-in scenes and templates) headless with the scripted host, a temp data
// folder and exact frame steps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/PinyinApp.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/ZipArchive.h"
#include "engine/ui/EventSystem.h"
#include "host/scripted/ScriptedHost.h"

namespace pinyin::test {

class AppFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64.0f;

  void SetUp() override {
    engine::Log::setQuiet(true);
    dataDir_ = std::filesystem::temp_directory_path() /
               ("pinyin-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    makeApp();
  }
  // A restart: a new app on the same data folder, the old one gone first as after a kill.
  void reopen() {
    log_.reset();
    app_.reset();
    makeApp();
  }
  void makeApp() {
    AppOptions o;
    o.dataDir = dataDir_;
    // Nothing listens here: a developer's running server never answers a test by accident.
    o.server = "http://127.0.0.1:9";
    o.resources = "http://127.0.0.1:9/res/";
    configure(o);
    auto h = std::make_unique<host::ScriptedHost>();
    host_ = h.get();
    app_ = std::make_unique<PinyinApp>(o, std::move(h));
    log_ = std::make_unique<engine::LogCapture>();
  }
  void TearDown() override {
    log_.reset();
    app_.reset();
    std::filesystem::remove_all(dataDir_);
    engine::Log::setQuiet(false);
  }

  // Tests adjust the options (server base, build type) before the app is made.
  virtual void configure(AppOptions&) {}
  engine::World& world() { return app_->world(); }
  void boot() {
    app_->boot();
    step(1);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world().step(kDt);
  }
  void advance(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }
  // Steps frames until done() holds (checked before each frame); false when it still does not
  // after limitSeconds of real time, a bound that only ends a test that would hang: what a test
  // waits for is its condition. While a transfer is in flight each frame first waits for a reply,
  // at most one frame of real time, so the network gets the time it needs and a reply is seen on
  // the next frame; with nothing in flight frames run as fast as they can.
  template <typename Done>
  bool settleUntil(Done&& done, double limitSeconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (auto* http = world().system<engine::HttpSystem>(); http && http->client().active() > 0)
        http->client().waitForReply(kDt);
      step(1);
    }
    return true;
  }
  // One frame, then frames until no transfer is in flight (a request a frame sends is answered).
  bool settle() {
    step(1);
    return settleUntil([this] { return !world().awaitsRealWorld(); });
  }
  // seconds of game time in frames, giving the network time as settleUntil does (timers of the
  // app: a tap's pacing, a retry's delay).
  void settleFor(double seconds) {
    int frames = static_cast<int>(seconds / kDt + 0.5);
    settleUntil([&frames] { return frames-- <= 0; });
  }
  engine::SceneObject* find(const std::string& path) { return world().findPath(path); }
  std::string scene() { return world().activeScene() ? world().activeScene()->name() : ""; }
  // Writes NAME.tesmo into the data folder holding one scene.
  void writePackage(const std::string& name, const std::string& sceneName) {
    engine::ZipWriter zip(dataDir_ / (name + ".tesmo"));
    std::string scene = R"({"name":")" + sceneName + R"(","objects":[{"name":"lessonRoot"}]})";
    ASSERT_TRUE(zip.add(sceneName + ".scene.json",
                        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(scene.data()), scene.size())));
    ASSERT_TRUE(zip.close());
  }

  std::filesystem::path dataDir_;
  host::ScriptedHost* host_ = nullptr;
  std::unique_ptr<PinyinApp> app_;
  std::unique_ptr<engine::LogCapture> log_;
  static inline int counter_ = 0;
};

}  // namespace pinyin::test
