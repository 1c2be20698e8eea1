#pragma once
// Shared helpers of the server tests: temp folders, a settable clock, the server
// running in-process on a free loopback port, and a private PostgreSQL server.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/App.h"
#include "server/Front.h"
#include "server/Store.h"

namespace pinyin::server::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::filesystem::path &path() const { return path_; }
  std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void writeFile(const std::filesystem::path &file, const std::string &bytes);

// Time that moves only when told to.
class ManualClock {
 public:
  explicit ManualClock(std::int64_t start = 1'700'000'000) : now_(std::make_shared<std::atomic<std::int64_t>>(start)) {}
  Clock clock() const {
    return [now = now_] { return now->load(); };
  }
  void advance(std::int64_t seconds) { *now_ += seconds; }
  std::int64_t now() const { return *now_; }

 private:
  std::shared_ptr<std::atomic<std::int64_t>> now_;
};

// Log lines kept for inspection.
class CapturedLog {
 public:
  CapturedLog();
  Log &log() { return log_; }
  std::vector<std::string> lines();
  bool contains(const std::string &text);

 private:
  std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
  Log log_;
};

struct ServerSetup {
  bool dev = true;
  std::optional<std::string> devCode = "123456";
  std::optional<std::filesystem::path> content{};
  // Replaces the providers that `dev` would give.
  std::optional<Providers> providers{};
  // Default: a SQLite file in the server's temp folder.
  std::unique_ptr<Store> store{};
  FrontLimits limits{};
};

// pinyin-server's routes on 127.0.0.1 and a free port, stopped on destruction.
class TestServer {
 public:
  explicit TestServer(ServerSetup setup = {});
  ~TestServer();
  TestServer(const TestServer &) = delete;
  TestServer &operator=(const TestServer &) = delete;

  httplib::Client client() const;
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  ManualClock &clock() { return clock_; }
  CapturedLog &log() { return log_; }
  Store &store() { return *store_; }

 private:
  TempDir dir_;
  ManualClock clock_;
  CapturedLog log_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<App> app_;
  Router router_;
  std::unique_ptr<Front> front_;
  std::thread thread_;
  int port_ = 0;
};

// A PostgreSQL server of this test process, started on first use on a free loopback
// port with its data in a temp folder, and stopped when the tests end.
class Postgres {
 public:
  // Null with `why` filled in when PostgreSQL is not installed here.
  static Postgres *get(std::string &why);
  // A connection string for a fresh, empty schema of its own.
  std::string freshDatabase();
  void stop();

 private:
  Postgres() = default;
  bool start(const std::filesystem::path &bin, std::string &why);
  std::string run(const std::string &command) const;

  std::filesystem::path bin_;
  std::filesystem::path dir_;
  int port_ = 0;
  bool asPostgresUser_ = false;
  int schemas_ = 0;
};

int freePort();

}  // namespace pinyin::server::test
