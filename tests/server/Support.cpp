#include "Support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "server/SqliteStore.h"

namespace pinyin::server::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "pinyin-server-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void writeFile(const fs::path &file, const std::string &bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

CapturedLog::CapturedLog() {
  log_.setSink([mutex = mutex_, lines = lines_](const std::string &line) {
    std::lock_guard lock(*mutex);
    lines->push_back(line);
  });
}

std::vector<std::string> CapturedLog::lines() {
  std::lock_guard lock(*mutex_);
  return *lines_;
}

bool CapturedLog::contains(const std::string &text) {
  for (const auto &line : lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TestServer::TestServer(ServerSetup setup) {
  store_ = setup.store ? std::move(setup.store) : std::make_unique<SqliteStore>((dir_ / "server.db").string());
  front_ = std::make_unique<Front>(router_, log_.log(), setup.limits);
  port_ = front_->bind("127.0.0.1", 0);
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  Providers providers;
  if (setup.providers) {
    providers = *setup.providers;
  } else if (setup.dev) {
    providers.dev = std::make_shared<DevProvider>(clock_.clock(), log_.log(), base() + "/pages/avatar.png");
    providers.wechat = providers.dev;
    providers.text = providers.dev;
  }
  AppConfig config;
  config.fixedPhoneCode = setup.devCode;
  config.resourceBase = base();
  app_ = std::make_unique<App>(config, *store_, StaticFiles(setup.content), providers, log_.log(), clock_.clock());
  app_->install(router_);
  thread_ = std::thread([this] { front_->run(); });
  for (int i = 0; i < 500 && !front_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (!front_->running()) throw std::runtime_error("test server did not start");
}

TestServer::~TestServer() {
  front_->stop();
  thread_.join();
}

httplib::Client TestServer::client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(10);
  return client;
}

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

// --- PostgreSQL --------------------------------------------------------------

namespace {

std::optional<fs::path> findPostgresBin() {
  std::optional<fs::path> best;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && (!best || bin > *best)) best = bin;
  }
  return best;
}

std::mutex pgMutex;
std::unique_ptr<Postgres> pgServer;

// Stops the server when the test program ends.
class PostgresEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    std::lock_guard lock(pgMutex);
    if (pgServer) pgServer->stop();
    pgServer.reset();
  }
};
[[maybe_unused]] auto *const pgEnvironment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

}  // namespace

Postgres *Postgres::get(std::string &why) {
  std::lock_guard lock(pgMutex);
  if (pgServer) return pgServer.get();
  auto bin = findPostgresBin();
  if (!bin) {
    why =
        "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): install the Debian package "
        "postgresql; the PostgreSQL storage tests are SKIPPED";
    std::cerr << "\n*** " << why << " ***\n\n";
    return nullptr;
  }
  std::unique_ptr<Postgres> pg(new Postgres);
  std::string failure;
  if (!pg->start(*bin, failure)) throw std::runtime_error("PostgreSQL did not start: " + failure);
  pgServer = std::move(pg);
  return pgServer.get();
}

std::string Postgres::run(const std::string &command) const {
  std::string prefix = "cd '" + dir_.string() + "' && ";
  if (asPostgresUser_) prefix += "runuser -u postgres -- ";
  return prefix + command;
}

bool Postgres::start(const fs::path &bin, std::string &why) {
  bin_ = bin;
  std::string pattern = (fs::temp_directory_path() / "pinyin-pg-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    why = "mkdtemp failed";
    return false;
  }
  dir_ = pattern;
  asPostgresUser_ = geteuid() == 0;  // initdb refuses to run as root
  if (asPostgresUser_ && std::system(("chown postgres: '" + dir_.string() + "'").c_str()) != 0) {
    why = "cannot hand the temp folder to the postgres user";
    return false;
  }
  port_ = freePort();
  std::string d = dir_.string();
  std::string initdb = run("'" + (bin_ / "initdb").string() + "' -D '" + d + "/data' -A trust -U postgres -E UTF8 " +
                           "--no-locale --no-sync > '" + d + "/initdb.log' 2>&1");
  if (std::system(initdb.c_str()) != 0) {
    why = "initdb failed, see " + d + "/initdb.log";
    return false;
  }
  std::string start = run("'" + (bin_ / "pg_ctl").string() + "' -D '" + d + "/data' -l '" + d +
                          "/server.log' -w -t 60 -o \"-F -p " + std::to_string(port_) + " -k '" + d +
                          "' -c listen_addresses=127.0.0.1\" start > '" + d + "/pg_ctl.log' 2>&1");
  if (std::system(start.c_str()) != 0) {
    why = "pg_ctl start failed, see " + d + "/server.log";
    return false;
  }
  // Should this process die without its tear-down, a watcher stops the server.
  std::string stopCmd = run("'" + (bin_ / "pg_ctl").string() + "' -D '" + d + "/data' -m immediate stop");
  std::string watcher = "nohup sh -c \"while kill -0 " + std::to_string(getpid()) +
                        " 2>/dev/null; do sleep 1; done; if [ -d '" + d + "/data' ]; then " + stopCmd + "; rm -rf '" +
                        d + "'; fi\" </dev/null >/dev/null 2>&1 &";
  std::system(watcher.c_str());
  return true;
}

void Postgres::stop() {
  if (dir_.empty()) return;
  std::string stopCmd =
      run("'" + (bin_ / "pg_ctl").string() + "' -D '" + dir_.string() + "/data' -m immediate -w stop > /dev/null 2>&1");
  std::system(stopCmd.c_str());
  std::error_code ec;
  fs::remove_all(dir_, ec);
  dir_.clear();
}

std::string Postgres::freshDatabase() {
  std::string admin = "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=postgres";
  std::string schema = "t" + std::to_string(++schemas_);
  PGconn *conn = PQconnectdb(admin.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
  }
  PGresult *r = PQexec(conn, ("CREATE SCHEMA " + schema).c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("cannot create schema " + schema);
  return admin + " options='-c search_path=" + schema + "'";
}

}  // namespace pinyin::server::test
