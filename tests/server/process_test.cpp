// The pinyin-server program itself: options, start-up line, signals.
#include "support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

// Runs the server executable as a child process and judges it from outside, by its log file, its
// HTTP answers and its exit status. Each test spawns through ServerProcess, learns from port()
// where to connect, and ends the child with SIGTERM or leaves that to the destructor. POSIX leaves
// the declaration of environ to the program; passing it to posix_spawn gives the child the
// environment of the test.
extern char **environ;

namespace pinyin::server::test {
namespace {

namespace fs = std::filesystem;

// A file that is missing or still empty gives an empty string and no error, so port() can poll the
// log before the child has created it.
std::string readAll(const fs::path &file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ServerProcess, StartsServesAndStopsOnSigterm) {
  const fs::path bin = fs::path(PINYIN_BINARY_DIR) / "server" / "pinyin-server";
  if (!fs::exists(bin)) GTEST_SKIP() << "pinyin-server is not built at " << bin;
  TempDir dir;
  writeFile(dir / "content/01aVer.conf", "version=1");
  const fs::path log = dir / "server.log";

  std::vector<std::string> args = {bin.string(), "--listen", "127.0.0.1:0", "--db", (dir / "s.db").string(),
                                   "--content", (dir / "content").string(), "--dev", "--dev-code", "123456"};
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  std::smatch m;
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text = readAll(log);
    if (std::regex_search(text, m, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+) "))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(m.empty()) << text;
  httplib::Client client("127.0.0.1", std::stoi(m[1]));
  auto version = client.Get("/res/01aVer.conf");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->body, "version=1");
  auto code = client.Get("/dev/wxcode?account=alice");
  ASSERT_TRUE(code);
  EXPECT_EQ(client.Get("/mp/auth?code=" + code->body)->status, 200);

  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(log);
  EXPECT_NE(readAll(log).find("stopped"), std::string::npos);
}

} // namespace
} // namespace pinyin::server::test
