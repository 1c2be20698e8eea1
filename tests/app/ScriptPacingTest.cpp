// How a script paces its frames: unpaced (frames of game time, as fast as they run) while nothing
// is in transfer, paced to real time while an HTTP transfer is outstanding; an until's limit counts
// game time in the first case and real time in the second.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Log.h"
#include "host/scripted/ScriptRunner.h"
#include "host/scripted/ScriptedHost.h"
#include "support/LoopbackServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts frames; "fetch URL" sends a request and logs "fetched" on the frame its reply is handed
// over.
class Fetcher : public engine::Component {
 public:
  void update() override {
    ++frames;
    if (transfer && transfer->done()) {
      engine::Log::info("fetched " + transfer->text());
      transfer.reset();
    }
  }
  void fetch(std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    transfer = engine::http(world()).send(std::move(request));
  }
  int frames = 0;
  std::shared_ptr<engine::HttpTransfer> transfer;
};

class ScriptPacing : public ::testing::Test {
 protected:
  ScriptPacing() {
    engine::Log::setQuiet(true);
    std::filesystem::create_directories(data_);
    world_ = std::make_unique<engine::World>(engine::World::Options{PINYIN_ASSETS_DIR, data_});
    engine::registerEngineTypes(world_->registry());
    world_->registry().add<Fetcher>("test.Fetcher").method("fetch", &Fetcher::fetch);
    world_->setHost(std::make_unique<host::ScriptedHost>());
    fetcher_ = world_->createObject("Fetcher")->addComponent<Fetcher>();
    server_.routes().Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
      auto ms = std::stoi(req.get_param_value("ms"));
      for (int i = 0; i < ms && !server_.release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      res.set_header("Connection", "close");  // no keep-alive to wait out at the end
      res.set_content("slow", "text/plain");
    });
    EXPECT_TRUE(server_.start());
  }
  ~ScriptPacing() override {
    server_.stop();
    world_.reset();
    std::filesystem::remove_all(data_);
    engine::Log::setQuiet(false);
  }
  // Runs the script as the app does; the status, and the real seconds it took.
  int run(const std::string& script, double* seconds = nullptr) {
    host::ScriptRunner runner(script, nullptr);
    auto start = Clock::now();
    int status = -1;
    for (int frame = 0; frame < 100000; ++frame) {
      if (auto s = runner.beforeFrame(*world_)) {
        status = *s;
        break;
      }
      world_->step(1.0f / 60.0f);
    }
    if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status;
  }
  std::string slow(int ms) const { return server_.url("/slow?ms=" + std::to_string(ms)); }

  std::filesystem::path data_ =
      std::filesystem::temp_directory_path() / ("pinyin-pacing-" + std::to_string(::getpid()));
  std::unique_ptr<engine::World> world_;
  Fetcher* fetcher_ = nullptr;
  support::LoopbackServer<> server_;
};

TEST_F(ScriptPacing, WithNothingInTransferAnUntilCountsGameTime) {
  double seconds = 0;
  // 30 s of frames fail the until after exactly 1800 frames, in far less than 30 s.
  ASSERT_EQ(run("until log never 30\n", &seconds), 1);
  EXPECT_EQ(fetcher_->frames, 1800);
  EXPECT_LT(seconds, 15) << "frames unpaced";
  EXPECT_FALSE(world_->awaitsRealWorld());
}

TEST_F(ScriptPacing, WhileATransferIsOutstandingFramesKeepRealTime) {
  double seconds = 0;
  ASSERT_EQ(run("call Fetcher fetch \"" + slow(400) + "\"\nuntil log \"fetched slow\" 5\n", &seconds), 0);
  EXPECT_GE(seconds, 0.4);
  // About 24 frames in 0.4 s at 60 a second; fewer on a busy machine, never many more.
  EXPECT_LE(fetcher_->frames, 0.4 * 60 + 30) << "paced while the transfer is out";
  EXPECT_GE(fetcher_->frames, 2);
  EXPECT_FALSE(world_->awaitsRealWorld()) << "the reply was handed over";

  // Once it is in, frames are unpaced again: a minute of game time takes seconds at most.
  int before = fetcher_->frames;
  ASSERT_EQ(run("frames 3600\n", &seconds), 0);
  EXPECT_EQ(fetcher_->frames - before, 3600);
  EXPECT_LT(seconds, 30);
}

TEST_F(ScriptPacing, WhileATransferIsOutstandingAnUntilCountsRealTime) {
  double seconds = 0;
  ASSERT_EQ(run("call Fetcher fetch \"" + slow(3000) + "\"\nuntil log fetched 0.3\n", &seconds), 1);
  EXPECT_GE(seconds, 0.3);
  EXPECT_LT(seconds, 2.5) << "the until gave up before the reply";
  EXPECT_LE(fetcher_->frames, 0.3 * 60 + 2);
  server_.release = true;  // the slow reply ends now
}

}  // namespace
