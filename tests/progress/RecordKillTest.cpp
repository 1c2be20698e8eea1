// Lessons counted in a child process that is killed (SIGKILL) at a random point: online, offline,
// and with the server cut and started again meanwhile; also as a guest. A new app on the child's
// data folder then holds every lesson the child had counted (at most the one being written more),
// and a signed-in child's lessons all reach the reference server.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/platform/Files.h"
#include "frame/globalData.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"
#include "support/ReferenceServer.h"

namespace pinyin::test {

namespace {
const char* kDirVar = "PINYIN_RECORD_CHILD_DIR";
const char* kServerVar = "PINYIN_RECORD_CHILD_SERVER";
const char* kOpenidVar = "PINYIN_RECORD_CHILD_OPENID";
const char* kReportVar = "PINYIN_RECORD_CHILD_REPORT";

// The lessons the child counts, in order.
std::vector<std::string> lessons() {
  std::vector<std::string> out;
  for (auto& l : lessonCatalogue()) out.emplace_back(l.scene);
  return {out.begin() + 2, out.end()};
}

// The complete lines of the child's report.
std::vector<std::string> reported(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> out;
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    out.push_back(text.substr(at, nl - at));
  return out;
}
}  // namespace

class RecordKill : public AppFixture {
 protected:
  void SetUp() override {
    if (std::getenv(kDirVar)) {
      AppFixture::SetUp();
      return;
    }
    if (!ReferenceServer::built()) GTEST_SKIP() << "pinyin-server is not built at " << ReferenceServer::binary();
    ASSERT_TRUE(server_.start());
    AppFixture::SetUp();
  }
  void TearDown() override {
    if (app_) AppFixture::TearDown();
    server_.stop();
    std::filesystem::remove_all(work_);
  }
  void configure(AppOptions& o) override {
    if (const char* dir = std::getenv(kDirVar)) {
      o.dataDir = dir;
      o.server = std::getenv(kServerVar);
      return;
    }
    if (!folder_.empty()) o.dataDir = folder_;
    o.server = server_.base();
  }
  PlayNum& record() { return *PlayNum::instance; }
  // Boots and waits for the record to have started.
  void launch() {
    boot();
    ASSERT_TRUE(settleUntil([] { return PlayNum::instance.get() != nullptr; }));
  }

  std::filesystem::path work_ = std::filesystem::temp_directory_path() /
                                ("pinyin-record-kill-" + std::to_string(::getpid()) + "-" + std::to_string(counter_));
  std::filesystem::path folder_;
  ReferenceServer server_{work_ / "server"};
};

// The child: counts one lesson after another, reporting each once it has been counted, then
// goes on running until it is killed.
TEST_F(RecordKill, Child) {
  if (!std::getenv(kDirVar)) GTEST_SKIP() << "run by RecordKill.EveryKillKeepsEveryCountedLesson";
  const std::string openid = std::getenv(kOpenidVar);
  if (!openid.empty()) {
    world().store().setString("openid", openid);
    world().store().setString("u_id", "1");
  }
  int report = ::open(std::getenv(kReportVar), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(report, 0);
  launch();
  for (auto& lesson : lessons()) {
    record().AddPlayNnm(lesson);
    std::string line = lesson + "\n";
    ASSERT_EQ(::write(report, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    settleFor(6 * kDt);
  }
  ::close(report);
  // Until killed, or the test that started it is gone.
  const pid_t parent = ::getppid();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (::getppid() == parent && std::chrono::steady_clock::now() < deadline) settleFor(1);
}

TEST_F(RecordKill, EveryKillKeepsEveryCountedLesson) {
  enum class Mode { Online, Offline, ServerCut, Guest };
  const char* names[] = {"online", "offline", "server cut", "guest"};
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const auto all = lessons();
  int run = 0;
  for (Mode mode : {Mode::Online, Mode::Offline, Mode::ServerCut, Mode::Guest}) {
    for (int i = 0; i < 5; ++i, ++run) {
      SCOPED_TRACE(std::string(names[static_cast<int>(mode)]) + " run " + std::to_string(i));
      const auto dir = work_ / ("run-" + std::to_string(run));
      std::filesystem::create_directories(dir / "data");
      const std::string openid = mode == Mode::Guest ? "" : server_.signUp("kid" + std::to_string(run));
      ASSERT_TRUE(mode == Mode::Guest || !openid.empty());
      if (mode == Mode::Offline) server_.stop();
      const int killAt = std::uniform_int_distribution<int>(2, 8)(rng);
      const int cutAt = std::uniform_int_distribution<int>(1, killAt - 1)(rng);

      setenv(kDirVar, (dir / "data").c_str(), 1);
      setenv(kServerVar, server_.base().c_str(), 1);
      setenv(kOpenidVar, openid.c_str(), 1);
      setenv(kReportVar, (dir / "report").c_str(), 1);
      // The child's own temporary folders stay inside ours: a killed child cannot remove them.
      const char* tmp = std::getenv("TMPDIR");
      const std::string tmpBefore = tmp ? tmp : "";
      std::filesystem::create_directories(work_ / "tmp");
      setenv("TMPDIR", (work_ / "tmp").c_str(), 1);
      std::string filter = "--gtest_filter=RecordKill.Child";
      char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      const std::string childLog = (dir / "child.log").string();
      posix_spawn_file_actions_addopen(&actions, 1, childLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      pid_t child = 0;
      ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      for (const char* var : {kDirVar, kServerVar, kOpenidVar, kReportVar}) unsetenv(var);
      if (tmp)
        setenv("TMPDIR", tmpBefore.c_str(), 1);
      else
        unsetenv("TMPDIR");

      // Wait for the child to have counted killAt lessons (cutting the server meanwhile), then
      // kill it wherever it is.
      bool ended = false, cut = false;
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      for (;;) {
        size_t counted = reported(dir / "report").size();
        if (mode == Mode::ServerCut && !cut && counted >= static_cast<size_t>(cutAt)) {
          server_.stop();
          cut = true;
        } else if (mode == Mode::ServerCut && cut && !server_.running() && counted >= static_cast<size_t>(cutAt) + 1) {
          ASSERT_TRUE(server_.start());
        }
        if (counted >= static_cast<size_t>(killAt) || std::chrono::steady_clock::now() > deadline) break;
        if ((ended = waitpid(child, nullptr, WNOHANG) == child)) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
      if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
      }
      ASSERT_FALSE(ended) << "the child ended\n" << engine::files::readText(childLog);
      if (!server_.running()) {
        ASSERT_TRUE(server_.start());
      }

      const auto counted = reported(dir / "report");
      ASSERT_GE(counted.size(), static_cast<size_t>(killAt)) << engine::files::readText(childLog);
      std::string expected;
      for (auto& lesson : counted) expected += lesson;
      const std::string oneMore = counted.size() < all.size() ? expected + all[counted.size()] : expected;

      folder_ = dir / "data";
      reopen();
      launch();
      const std::string kept = record().alreadyPlayscName;
      EXPECT_TRUE(kept == expected || kept == oneMore) << kept << " after counting " << expected;
      EXPECT_FALSE(log_->contains("unreadable"));
      if (mode != Mode::Guest) {
        EXPECT_TRUE(settleUntil(
            [&] {
              if (!record().loaded() || record().unsent()) return false;
              auto p = server_.progress(openid);
              return p && p->find("alreadyPlayscName&" + kept + "_") == 0;
            },
            60))
            << server_.progress(openid).value_or("(no answer)") << " on the server, " << kept << " kept";
      }
    }
  }
}

}  // namespace pinyin::test
