#pragma once
// The reference app server (pinyin-server, --dev) as a child process on a loopback port, with its
// SQLite file in the given folder. It can be cut (SIGKILL) and started again on the same port and
// file, as a server that goes away and comes back.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pinyin::test {

class ReferenceServer {
 public:
  static std::filesystem::path binary() {
    return std::filesystem::path(PINYIN_BINARY_DIR) / "server" / "pinyin-server";
  }
  static bool built() { return std::filesystem::exists(binary()); }

  explicit ReferenceServer(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_ / "content");
  }
  ~ReferenceServer() { stop(); }
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  // Starts the process (on the port of the first start once there was one) and waits until it
  // listens; false when it does not.
  bool start() {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (spawn()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the old port is still held
    }
    return false;
  }
  // Cuts the server at once.
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A WeChat sign-in code of the development account `name`, as the host would pass it on.
  std::string wechatCode(const std::string& name) {
    httplib::Client c("127.0.0.1", port_);
    auto code = c.Get("/dev/wxcode?account=" + name);
    return code && code->status == 200 ? code->body : "";
  }
  // Signs up the development WeChat account `name`; its openid, empty on failure.
  std::string signUp(const std::string& name) {
    httplib::Client c("127.0.0.1", port_);
    auto user = c.Get("/mp/auth?code=" + wechatCode(name));
    if (!user || user->status != 200) return "";
    auto j = nlohmann::json::parse(user->body, nullptr, false);
    if (j.is_array() && !j.empty()) j = j[0];
    return j.is_object() && j.contains("openid") ? j["openid"].get<std::string>() : "";
  }
  // The progress text the server holds for openid; "" when none, none when it cannot be asked.
  std::optional<std::string> progress(const std::string& openid) {
    httplib::Client c("127.0.0.1", port_);
    auto r = c.Get("/game/Progress/GetGaUserProgressByOpenid?openid=" + openid);
    if (!r || r->status != 200) return std::nullopt;
    if (r->body.empty()) return "";
    auto j = nlohmann::json::parse(r->body, nullptr, false);
    if (!j.is_object() || !j.contains("progress")) return std::nullopt;
    return j["progress"].get<std::string>();
  }
  bool upload(const std::string& openid, const std::string& progress) {
    httplib::Client c("127.0.0.1", port_);
    auto r = c.Post("/game/Progress/insertGameUserProgress",
                    nlohmann::json{{"openid", openid}, {"progress", progress}}.dump(), "application/json");
    return r && r->status == 200;
  }

 private:
  bool spawn() {
    const std::string log = (dir_ / "server.log").string();
    std::vector<std::string> args = {binary().string(),
                                     "--listen",
                                     "127.0.0.1:" + std::to_string(port_),
                                     "--db",
                                     (dir_ / "server.db").string(),
                                     "--content",
                                     (dir_ / "content").string(),
                                     "--dev"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+) ");
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      std::smatch m;
      std::string s = text.str();
      if (std::regex_search(s, m, listening)) {
        pid_ = pid;
        port_ = std::stoi(m[1]);
        return true;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }

  std::filesystem::path dir_;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace pinyin::test
