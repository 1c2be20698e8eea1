// The pinyin-server program itself: options, start-up line, signals.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "Support.h"

// Starts the real server binary as a child process and checks it from outside, through its log
// file, its HTTP replies and its exit status. Each test skips when the binary is not built, has
// its first child listen on port 0, and learns the real port by polling the log. Whichever code
// reaps a child sets pid to 0, so that neither a second wait nor the destructor touches a process
// id that is no longer theirs.
extern char **environ;

namespace pinyin::server::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a log can be polled before it holds
// anything.
std::string readAll(const fs::path &file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A pinyin-server process with its stderr in a file.
struct ServerProcess {
  pid_t pid = 0;
  fs::path log;

  ServerProcess(const fs::path &bin, const fs::path &dir, const std::string &listen, const std::string &name) {
    log = dir / (name + ".log");
    std::vector<std::string> args = {bin.string(),
                                     "--listen",
                                     listen,
                                     "--db",
                                     (dir / (name + ".db")).string(),
                                     "--content",
                                     (dir / "content").string(),
                                     "--dev",
                                     "--dev-code",
                                     "123456"};
    // The pointers lead into the strings of args, so args must stay alive and unchanged until the
    // spawn call returns.
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // POSIX leaves pid unspecified after a failed spawn. It goes back to 0 so that the guard in
    // the destructor holds; kill with pid 0 would signal the tests' own process group.
    if (posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  // Blocks until the child is gone. The tests declare their TempDir before the process, so reverse
  // destruction ends the server first.
  ~ServerProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // The port from the start-up line, 0 if the process ended or never said it.
  int port() {
    std::smatch m;
    // Gives up after 1000 rounds of 10 ms, about 10 s.
    for (int i = 0; i < 1000; ++i) {
      std::string text = readAll(log);
      // The blank after the digits is part of the pattern, so a half-written line ending in :54 is
      // not taken for port 54 when 54321 is coming. The variable text must outlive m, which keeps
      // iterators into it.
      if (std::regex_search(text, m, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+) ")))
        return std::stoi(m[1]);
      // With WNOHANG the call returns 0 while the child runs. Once the child has ended it is
      // reaped here, and the stored status is what a later wait() reports.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  // Waits for the process to end; its exit status, -1 if it did not exit normally.
  int wait() {
    if (pid > 0 && waitpid(pid, &status, 0) == pid) pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Zero decodes as a normal exit with status 0, so wait() means something only after a waitpid
  // call has filled this in.
  int status = 0;
};

fs::path serverBinary() { return fs::path(PINYIN_BINARY_DIR) / "server" / "pinyin-server"; }

TEST(ServerProcess, StartsServesAndStopsOnSigterm) {
  const fs::path bin = serverBinary();
  if (!fs::exists(bin)) GTEST_SKIP() << "pinyin-server is not built at " << bin;
  TempDir dir;
  writeFile(dir / "content/01aVer.conf", "version=1");
  ServerProcess server(bin, dir.path(), "127.0.0.1:0", "server");
  ASSERT_GT(server.pid, 0);
  int port = server.port();
  ASSERT_GT(port, 0) << readAll(server.log);
  httplib::Client client("127.0.0.1", port);
  auto version = client.Get("/res/01aVer.conf");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->body, "version=1");
  auto code = client.Get("/dev/wxcode?account=alice");
  ASSERT_TRUE(code);
  EXPECT_EQ(client.Get("/mp/auth?code=" + code->body)->status, 200);

  kill(server.pid, SIGTERM);
  // Waiting comes first, so the log is read when the child can write no more to it.
  EXPECT_EQ(server.wait(), 0) << readAll(server.log);
  EXPECT_NE(readAll(server.log).find("stopped"), std::string::npos);
}

// Open connections, idle between requests or in the middle of one, do not hold up the stop.
TEST(ServerProcess, StopsPromptlyWithConnectionsOpen) {
  const fs::path bin = serverBinary();
  if (!fs::exists(bin)) GTEST_SKIP() << "pinyin-server is not built at " << bin;
  TempDir dir;
  writeFile(dir / "content/01aVer.conf", "version=1");
  ServerProcess server(bin, dir.path(), "127.0.0.1:0", "server");
  int port = server.port();
  ASSERT_GT(port, 0) << readAll(server.log);
  httplib::Client idle("127.0.0.1", port);
  idle.set_keep_alive(true);
  ASSERT_TRUE(idle.Get("/res/01aVer.conf"));
  // A request whose body never comes.
  int partial = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(partial, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  // Announces 100 body bytes but carries only the brace, which leaves the server waiting for 99
  // more.
  const std::string head = "POST /game/Progress/insertGameUserProgress HTTP/1.1\r\nContent-Length: 100\r\n\r\n{";
  ASSERT_EQ(send(partial, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));

  kill(server.pid, SIGTERM);
  // A liveness bound only; the stop time itself is measured in bench/server.
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    // Polls instead of calling wait(), which would block without limit if the server hung.
    ended = waitpid(server.pid, &server.status, WNOHANG) == server.pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended) server.pid = 0;
  // EXPECT rather than ASSERT, so that the socket is still closed after a failure.
  EXPECT_TRUE(ended) << "still running 3 s after SIGTERM: " << readAll(server.log);
  close(partial);
}

// A second server on a port that one already listens on must not start: two processes sharing
// a port would answer requests from two databases.
TEST(ServerProcess, RefusesAPortAlreadyInUse) {
  const fs::path bin = serverBinary();
  if (!fs::exists(bin)) GTEST_SKIP() << "pinyin-server is not built at " << bin;
  TempDir dir;
  writeFile(dir / "content/01aVer.conf", "version=1");
  ServerProcess first(bin, dir.path(), "127.0.0.1:0", "first");
  int port = first.port();
  ASSERT_GT(port, 0) << readAll(first.log);

  ServerProcess second(bin, dir.path(), "127.0.0.1:" + std::to_string(port), "second");
  ASSERT_GT(second.pid, 0);
  // Here port() also waits for the end: it reaps the exited child and returns 0, and wait() below
  // then reports the stored status.
  ASSERT_EQ(second.port(), 0) << "a second server listens: " << readAll(second.log);
  EXPECT_EQ(second.wait(), 1) << readAll(second.log);
  const std::string text = readAll(second.log);
  EXPECT_NE(text.find("port " + std::to_string(port) + " is already in use"), std::string::npos) << text;
  EXPECT_EQ(text.find("listening on"), std::string::npos) << text;

  // The first server must still answer after the failed attempt to share its port.
  httplib::Client client("127.0.0.1", port);
  auto version = client.Get("/res/01aVer.conf");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->body, "version=1");
}

}  // namespace
}  // namespace pinyin::server::test
