#pragma once
// A cpp-httplib server on a free 127.0.0.1 port, running in its own thread for one test.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine::net_test {

template <class ServerT = httplib::Server>
class LocalHttpServer {
 public:
  template <class... Args>
  explicit LocalHttpServer(Args&&... args) : server_(std::forward<Args>(args)...) {}
  ~LocalHttpServer() { stop(); }

  ServerT& routes() { return server_; }

  // Binds and serves; returns false when the server could not start.
  bool start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
  std::string url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Lets handlers that wait for the test end early (set on stop).
  std::atomic<bool> release{false};

 private:
  ServerT server_;
  std::thread thread_;
  int port_ = 0;
};

// Blocks until `pred` holds or `seconds` pass; for handlers waiting on the test.
template <class Pred>
inline void waitFor(Pred pred, double seconds = 5) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Polls the client like a frame loop until the transfer is done (bounded).
inline bool pollUntilDone(HttpClient& client, const HttpTransfer& transfer, int maxFrames = 2000) {
  for (int i = 0; i < maxFrames && !transfer.done(); ++i) {
    client.poll();
    if (!transfer.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return transfer.done();
}

}  // namespace engine::net_test
