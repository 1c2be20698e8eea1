#pragma once
// The connection front of the server: it accepts connections, reads each request whole
// (header and body) without holding a request thread, and hands complete requests to the
// routes on a small pool of request threads. Idle keep-alive connections and slow
// senders cost a buffer and a descriptor, not a thread; a request that is not all here
// within its deadline is dropped. A route may finish its reply later from another
// thread (server/LaterReply.h); its connection then waits without a thread.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Log.h"
#include "server/ReplyOut.h"

namespace pinyin::server {

struct FrontLimits {
  int threads = 32;                                   // request threads
  std::chrono::milliseconds requestDeadline{10'000};  // first byte to last byte of one request
  std::chrono::milliseconds idleTimeout{5'000};       // a keep-alive connection waiting for its next request
  std::chrono::milliseconds replyTimeout{300'000};    // first byte to last byte of one reply
  int sendBuffer = 256 * 1024;                        // socket send buffer of a connection
  int perAddress = 256;                               // open connections from one client address
  int maxConnections = 10'000;
  int backlog = 1024;
  std::size_t keepAliveMaxCount = 1000;  // requests on one connection
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t maxBodyBytes = 64 * 1024;
};

// The routes; answers one request from a stream that holds exactly that request.
class Router : public httplib::Server {
 public:
  // Replies streamed from content providers go on only while the routes are open.
  void setOpen(socket_t listening) { svr_sock_ = listening; }
  bool serve(httplib::Stream &stream, bool closeAfter, bool &clientCloses) {
    return process_request(stream, closeAfter, clientCloses, nullptr);
  }
};

class Front {
 public:
  Front(Router &router, Log &log, FrontLimits limits = {});
  ~Front();
  Front(const Front &) = delete;
  Front &operator=(const Front &) = delete;

  // Binds and listens; the port (the chosen one for 0), or -1 with errno set.
  int bind(const std::string &host, int port);
  // Serves until stop(); false when not bound.
  bool run();
  // Ends run() soon: no new requests are read, replies under way finish. Any thread.
  void stop();
  bool running() const { return running_; }

  struct Connection;
  class Later;
  class Serving;

 private:
  void work();
  void sweep();
  void acceptAll();
  void handle(Connection &c);
  bool readAvailable(Connection &c);
  void arm(Connection &c);
  void close(Connection &c);
  void refuse(Connection &c, int status, const std::string &reason);
  void startDrain(Connection &c);
  void armFor(Connection &c, std::uint32_t events);
  bool sendOut(Connection &c);
  void carryOn(Connection &c);
  void resume(Connection &c, ReplyOut reply, bool closeAfter);
  void carryOnReady();
  void doneLater();
  std::int64_t nowMs() const;

  Router &router_;
  Log &log_;
  FrontLimits limits_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int stopFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> acceptPaused_{false};
  std::atomic<std::int64_t> lastRefusalLog_{0};
  std::mutex mutex_;  // connections_ and perAddress_
  std::unordered_map<Connection *, std::unique_ptr<Connection>> connections_;
  std::map<std::string, int> perAddress_;
  std::mutex laterMutex_;  // later_ and ready_
  std::condition_variable laterDone_;
  int later_ = 0;                    // later replies not yet sent
  std::vector<Connection *> ready_;  // later replies finished, for a request thread to send
  int readyFd_ = -1;                 // wakes a request thread for ready_
  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  char listenTag_ = 0;
  char stopTag_ = 0;
  char readyTag_ = 0;
};

}  // namespace pinyin::server
