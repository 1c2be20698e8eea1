#pragma once
// The tests' HTTP server: a cpp-httplib server (or HTTPS server) on a free 127.0.0.1 port,
// serving from its own thread until the test ends. Routes go on routes() before start().
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace support {

template <class ServerT = httplib::Server>
class LoopbackServer {
 public:
  template <class... Args>
  explicit LoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {}
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  ServerT& routes() { return server_; }

  // Binds and serves; false when the server could not start.
  bool start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_.is_running();
  }

  void stop() {
    release = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  std::string base(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
  }
  std::string url(const std::string& path, const char* scheme = "http") const { return base(scheme) + path; }

  // Lets handlers that wait for the test end early (set on stop).
  std::atomic<bool> release{false};

 private:
  ServerT server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace support
