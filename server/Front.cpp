/*
 * Serves HTTP from a pool of threads over one epoll set. A request thread reads what a connection
 * sent, frames a request, lets the router answer it from memory into a ReplyOut and sends that as
 * the socket takes it; a reply finished elsewhere comes back through a ready list and an eventfd.
 * Connections are armed one-shot, so one thread at a time owns each, and re-arming hands it on.
 * bind() comes before run(), whose own thread sweeps deadlines until stop() and then joins the
 * others before it closes what is left.
 */
#include "server/Front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/FileSpan.h"
#include "server/LaterReply.h"
#include "server/RequestFrame.h"

namespace pinyin::server {

// Plain fields belong to the thread that holds the connection between an epoll event and the next
// arming; only the atomics are shared with the sweep.
struct Front::Connection {
  int fd = -1;
  std::string peer;
  int peerPort = 0;
  std::string local;
  int localPort = 0;
  std::string in;              // bytes read and not yet answered
  std::size_t served = 0;      // requests answered
  bool draining = false;       // closing: the reply is out, late bytes are read and dropped
  bool continued = false;      // "100 Continue" was sent for the current request
  ReplyOut out;                // reply bytes the socket has not taken yet
  bool closeAfterOut = false;  // the connection ends once `out` is sent
  bool drainAfterOut = false;  // and the rest of what the client sends is read and dropped
  // Steady ms when the current request's first bytes were seen; 0 between requests.
  std::int64_t requestStart = 0;
  std::int64_t replyStart = 0;
  std::atomic<std::int64_t> deadline{0};  // steady ms; 0 while a request is being answered
  // Set once by the sweep and never cleared: the owner must close the connection.
  std::atomic<bool> expired{false};
};

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::int64_t kDrainMs = 2000;
// Also the bound on how late a passed deadline is usually noticed, and on how long accepting stays
// paused.
constexpr std::int64_t kSweepMs = 100;

// An address of another family gives an empty `ip` and leaves `port` as it was.
void address(const sockaddr_storage &addr, std::string &ip, int &port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto &a = reinterpret_cast<const sockaddr_in &>(addr);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto &a = reinterpret_cast<const sockaddr_in6 &>(addr);
    inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  ip = text;
}

// Writes what the socket takes now; replies of the front itself are small.
void sendNow(int fd, const std::string &bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error here instead of a SIGPIPE that
    // would end the process.
    ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A full socket buffer (EAGAIN) ends the loop too, so a slow client cannot hold the thread.
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

const char *statusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
  }
  return "Error";
}

std::string plainReply(int status, const std::string &reason, bool closing = true) {
  // The replace handler matters because `reason` may hold bytes that are not UTF-8, on which
  // dump() would otherwise throw.
  std::string body = nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         (closing ? "\r\nConnection: close" : "") + "\r\n\r\n" + body;
}

// One buffered request as the routes read it. The reply is kept, not sent: the front
// sends it as the socket takes it.
class RequestStream final : public httplib::Stream, public FileSpanSink {
 public:
  // `request` is a view into the connection's `in`, which must not change while the routes read
  // from this stream.
  RequestStream(const Front::Connection &c, std::string_view request) : c_(c), request_(request) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char *ptr, size_t size) override {
    // Once the request is used up this returns 0, which a reader takes as the end of the stream.
    size = std::min(size, request_.size());
    std::memcpy(ptr, request_.data(), size);
    request_.remove_prefix(size);
    return static_cast<ssize_t>(size);
  }
  ssize_t write(const char *ptr, size_t size) override {
    // A null pointer stands for bytes already queued by add(), so the size must equal the span's
    // length: after add() of 500 bytes, a null write of 500 passes and one of 499 returns -1.
    if (!ptr) {
      // The bytes of a file span added just before.
      if (size != reserved_) return -1;
      reserved_ = 0;
    } else {
      out_.append(std::string_view(ptr, size));
    }
    return static_cast<ssize_t>(size);
  }
  void add(std::shared_ptr<const OpenFile> file, std::size_t offset, std::size_t length) override {
    out_.appendFile(std::move(file), offset, length);
    reserved_ = length;
  }
  void get_remote_ip_and_port(std::string &ip, int &port) const override {
    ip = c_.peer;
    port = c_.peerPort;
  }
  void get_local_ip_and_port(std::string &ip, int &port) const override {
    ip = c_.local;
    port = c_.localPort;
  }
  socket_t socket() const override { return c_.fd; }

  // The reply written so far.
  ReplyOut take() { return std::move(out_); }

 private:
  const Front::Connection &c_;
  std::string_view request_;
  ReplyOut out_;
  std::size_t reserved_ = 0;
};

}  // namespace

// A reply held until its route finishes it. Two parties arrive: the route's send() or
// fail(), and the request thread once it has parked the connection with the reply the
// route wrote; the second one sends.
class Front::Later final : public LaterReply {
 public:
  Later(Front &front, Connection &c) : front_(front), c_(c) {}
  // When the last reference goes without an answer, the client still gets a 500 and the count in
  // later_ can still come down.
  ~Later() override { fail(500, "request failed"); }

  void send() override {
    // The first of send() and fail() wins; later calls, the destructor's included, do nothing.
    if (answered_.exchange(true)) return;
    ok_ = true;
    arrive();
  }
  void fail(int status, const std::string &reason) override {
    if (answered_.exchange(true)) return;
    status_ = status;
    reason_ = reason;
    arrive();
  }
  // Called once per request, also when the route failed or has already answered, since nothing is
  // sent before both parties have arrived.
  void park(ReplyOut written, bool closeAfter) {
    written_ = std::move(written);
    closeAfter_ = closeAfter;
    arrive();
  }

 private:
  void arrive() {
    // fetch_add gives the old count: the first party sees 0 and leaves, the second sees 1 and goes
    // on. The acquire-release order makes the fields the first one wrote visible to the second.
    if (arrived_.fetch_add(1, std::memory_order_acq_rel) != 1) return;
    ReplyOut reply;
    // On failure the bytes the route wrote are dropped and a complete error reply takes their
    // place.
    if (ok_)
      reply = std::move(written_);
    else
      reply.append(plainReply(status_, reason_, closeAfter_));
    front_.resume(c_, std::move(reply), closeAfter_);
  }

  Front &front_;
  Connection &c_;
  std::atomic<bool> answered_{false};
  std::atomic<int> arrived_{0};
  bool ok_ = false;
  int status_ = 500;
  std::string reason_;
  ReplyOut written_;
  bool closeAfter_ = false;
};

// What replyLater() gives while one request is served.
class Front::Serving final : public LaterReplySource {
 public:
  Serving(Front &front, Connection &c) : front_(front), c_(c) {}
  std::shared_ptr<LaterReply> take() override {
    // One held reply per request; a second call gets null.
    if (later) return nullptr;
    {
      // Counted before the reply can be finished, so run() cannot see zero and close connections
      // while one is pending. doneLater() takes the count back.
      std::lock_guard lock(front_.laterMutex_);
      ++front_.later_;
    }
    later = std::make_shared<Later>(front_, c_);
    return later;
  }
  std::shared_ptr<Later> later;

 private:
  Front &front_;
  Connection &c_;
};

Front::Front(Router &router, Log &log, FrontLimits limits) : router_(router), log_(log), limits_(limits) {
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  stopFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  readyFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd_ < 0 || stopFd_ < 0 || readyFd_ < 0)
    throw std::runtime_error(std::string("cannot set up the front: ") + std::strerror(errno));
  epoll_event ev{};
  ev.events = EPOLLIN;  // level-triggered and never read: wakes every request thread
  ev.data.ptr = &stopTag_;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, stopFd_, &ev);
  ev.events = EPOLLIN | EPOLLET;  // each write wakes one request thread
  ev.data.ptr = &readyTag_;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, readyFd_, &ev);
}

// stop() only signals, so run() must have returned before destruction: its threads use the
// descriptors closed here.
Front::~Front() {
  stop();
  if (listenFd_ >= 0) ::close(listenFd_);
  ::close(epollFd_);
  ::close(stopFd_);
  ::close(readyFd_);
}

// The steady clock keeps deadlines in place when the wall time is changed.
std::int64_t Front::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Returns the port in use, or -1 with errno set. For port 0 the system picks one, which
// getsockname() reads back.
int Front::bind(const std::string &host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo *found = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) {
    // getaddrinfo() reports through its own codes, so errno is given a value for the caller.
    errno = EADDRNOTAVAIL;
    return -1;
  }
  int error = EADDRNOTAVAIL;
  for (addrinfo *a = found; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      error = errno;
      continue;
    }
    // Address reuse only: a restart may bind over connections in TIME_WAIT, but a port
    // another process listens on is refused.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, limits_.backlog) == 0) {
      sockaddr_storage bound{};
      socklen_t len = sizeof bound;
      getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &len);
      std::string ip;
      int chosen = 0;
      address(bound, ip, chosen);
      freeaddrinfo(found);
      listenFd_ = fd;
      return chosen;
    }
    // Saved before close() and freeaddrinfo(), which may change errno; the last address tried
    // decides what is reported.
    error = errno;
    ::close(fd);
  }
  freeaddrinfo(found);
  errno = error;
  return -1;
}

bool Front::run() {
  if (listenFd_ < 0) return false;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.ptr = &listenTag_;
  // Clients that connected since listen() wait in the backlog and are reported as soon as this is
  // added.
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
  if (!stopping_) router_.setOpen(listenFd_);
  running_ = true;
  std::vector<std::thread> threads;
  for (int i = 0; i < std::max(1, limits_.threads); ++i) threads.emplace_back([this] { work(); });
  // Occupies this thread until stop(); the joins after it guarantee that no request thread still
  // uses a connection when the rest are closed.
  sweep();
  for (auto &t : threads) t.join();
  while (true) {
    // Replies under way finish first: their connections are still in use.
    carryOnReady();
    std::unique_lock lock(laterMutex_);
    // Wakes either to send replies that became ready after the request threads ended or to leave
    // once none is pending.
    laterDone_.wait(lock, [&] { return later_ == 0 || !ready_.empty(); });
    if (later_ == 0) break;
  }
  {
    std::lock_guard lock(mutex_);
    for (auto &[c, owned] : connections_) ::close(c->fd);
    connections_.clear();
    perAddress_.clear();
  }
  router_.setOpen(INVALID_SOCKET);
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
  ::close(listenFd_);
  listenFd_ = -1;
  running_ = false;
  return true;
}

void Front::stop() {
  if (stopping_.exchange(true)) return;
  router_.setOpen(INVALID_SOCKET);
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(stopFd_, &one, sizeof one);
  // Holding the mutex means the sweep has either not yet checked stopping_ or is already waiting,
  // so the wake-up cannot fall between the two.
  std::lock_guard lock(sweepMutex_);
  sweepWake_.notify_all();
}

void Front::sweep() {
  while (!stopping_) {
    {
      std::unique_lock lock(sweepMutex_);
      sweepWake_.wait_for(lock, std::chrono::milliseconds(kSweepMs), [&] { return stopping_.load(); });
    }
    if (stopping_) break;
    std::int64_t now = nowMs();
    {
      // close() removes a connection under this mutex before closing its descriptor, so a number
      // already reused by another connection is never shut down here.
      std::lock_guard lock(mutex_);
      for (auto &[c, owned] : connections_) {
        std::int64_t due = c->deadline.load();
        // Shutting the socket down wakes the connection's owner, which closes it.
        if (due != 0 && now >= due && !c->expired.exchange(true)) ::shutdown(c->fd, SHUT_RDWR);
      }
    }
    // acceptAll() left the listener disarmed, and nothing else arms it again.
    if (acceptPaused_.exchange(false)) {
      epoll_event ev{};
      ev.events = EPOLLIN | EPOLLONESHOT;
      ev.data.ptr = &listenTag_;
      epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &ev);
    }
  }
}

void Front::work() {
  while (true) {
    epoll_event ev{};
    // Takes one event at a time, so a slow request does not hold back other events this thread
    // would have collected.
    int n = epoll_wait(epollFd_, &ev, 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    if (n == 0) continue;
    if (ev.data.ptr == &stopTag_) return;
    if (ev.data.ptr == &readyTag_) {
      carryOnReady();
      continue;
    }
    if (ev.data.ptr == &listenTag_) {
      if (!stopping_) acceptAll();
      continue;
    }
    // Whatever is not one of the three tags is a connection, and its one-shot event makes this
    // thread its owner.
    auto &c = *static_cast<Connection *>(ev.data.ptr);
    if (stopping_) {
      close(c);
      continue;
    }
    handle(c);
  }
}

// The listener is one-shot as well: one thread accepts until the queue is empty while the others
// serve, then arms it again.
void Front::acceptAll() {
  while (true) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int fd = accept4(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: accepting resumes on the next sweep.
        acceptPaused_ = true;
        return;
      }
      break;
    }
    auto owned = std::make_unique<Connection>();
    Connection &c = *owned;
    c.fd = fd;
    address(addr, c.peer, c.peerPort);
    sockaddr_storage local{};
    len = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr *>(&local), &len);
    address(local, c.local, c.localPort);
    // Set before the connection enters the map, because the sweep reads it from then on and would
    // take 0 as no deadline.
    c.deadline = nowMs() + limits_.idleTimeout.count();
    int open = 0;
    bool taken = false;
    {
      std::lock_guard lock(mutex_);
      int &count = perAddress_[c.peer];
      if (count < limits_.perAddress && static_cast<int>(connections_.size()) < limits_.maxConnections) {
        open = ++count;
        connections_.emplace(&c, std::move(owned));
        taken = true;
      } else {
        open = count;
        // The lookup above created this entry; with the overall limit reached and no connection
        // from this address, it would stay behind.
        if (count == 0) perAddress_.erase(c.peer);
      }
    }
    if (!taken) {
      sendNow(fd, plainReply(503, "too many connections from this address"));
      ::close(fd);
      std::int64_t now = nowMs();
      std::int64_t last = lastRefusalLog_.load();
      // At most one line a second over all threads: after a line at 5000 ms, a refusal at 5900 is
      // silent and one at 6000 logs. The exchange lets just one of several threads through.
      if (now - last >= 1000 && lastRefusalLog_.compare_exchange_strong(last, now))
        log_.error("refused a connection from " + c.peer + ": " + std::to_string(open) +
                   " open from that address (limit " + std::to_string(limits_.perAddress) + ")");
      continue;
    }
    int yes = 1;
    // Sends small replies at once instead of waiting for earlier bytes to be acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Bounds the reply bytes in flight to one client.
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &limits_.sendBuffer, sizeof limits_.sendBuffer);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.ptr = &c;
    // The last step for this connection: from here another thread may serve it or even close it.
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
  }
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.ptr = &listenTag_;
  epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &ev);
}

// Returns false when the client has ended its side or the socket failed. Bytes read before that
// are still in `in`, so a complete request among them can be answered.
bool Front::readAvailable(Connection &c) {
  char buffer[kReadChunk];
  // Ends one call's reading even if the client keeps sending. With limits of 8192 and 65536 bytes
  // this is 8192 + 65536 + 16384 = 90112; the rest waits in the socket.
  std::size_t most = limits_.maxHeaderBytes + limits_.maxBodyBytes + kReadChunk;
  while (true) {
    ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      if (!c.draining) c.in.append(buffer, static_cast<std::size_t>(n));
      // A read that did not fill the buffer has most likely emptied the socket; anything left is
      // reported again after arming.
      if (static_cast<std::size_t>(n) < sizeof buffer || c.in.size() >= most) return true;
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

void Front::arm(Connection &c) { armFor(c, EPOLLIN); }

// Each event disarms the connection, so every path that keeps it must come through here. Set its
// fields first: afterwards another thread may own it, or it is closed.
void Front::armFor(Connection &c, std::uint32_t events) {
  epoll_event ev{};
  ev.events = events | EPOLLRDHUP | EPOLLONESHOT;
  ev.data.ptr = &c;
  if (epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev) != 0) close(c);
}

bool Front::sendOut(Connection &c) { return c.out.sendTo(c.fd) != ReplyOut::Sent::failed; }

// After a reply has started: sends what the socket takes of the rest, then waits for the
// next request (or takes one already here) or ends the connection. The whole reply must
// be taken within the reply time-out. The connection is not touched after.
void Front::carryOn(Connection &c) {
  if (!sendOut(c)) return close(c);
  if (!c.out.empty()) {
    c.deadline = c.replyStart + limits_.replyTimeout.count();
    return armFor(c, EPOLLOUT);
  }
  if (c.closeAfterOut) {
    c.closeAfterOut = false;
    // Closing a socket with unread input can reset the connection and cost the client the end of
    // the reply, so when more input is likely it is drained first.
    return c.in.empty() && !c.drainAfterOut ? close(c) : startDrain(c);
  }
  if (!c.in.empty()) {
    // Pipelined bytes are already here: a writable socket reports at once.
    c.deadline = nowMs() + limits_.requestDeadline.count();
    return armFor(c, EPOLLIN | EPOLLOUT);
  }
  c.deadline = nowMs() + limits_.idleTimeout.count();
  arm(c);
}

// The reply is sent by a request thread, so the thread that finished it (the upload
// writer, say) goes straight back to its own work.
void Front::resume(Connection &c, ReplyOut reply, bool closeAfter) {
  // All fields are set before the connection enters ready_, since a request thread may take it
  // from there immediately.
  c.out = std::move(reply);
  c.replyStart = nowMs();
  c.closeAfterOut = closeAfter;
  bool first;
  {
    std::lock_guard lock(laterMutex_);
    // Only the push onto an empty list signals; a list that already holds entries has a wake-up on
    // its way.
    first = ready_.empty();
    ready_.push_back(&c);
  }
  if (first) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(readyFd_, &one, sizeof one);
  }
  if (stopping_) laterDone_.notify_all();  // run() sends them once the request threads are gone
}

void Front::carryOnReady() {
  std::uint64_t count = 0;
  // Clears the counter before the list is looked at. The descriptor does not block, so run() may
  // call this with nothing signalled.
  [[maybe_unused]] ssize_t n = ::read(readyFd_, &count, sizeof count);
  constexpr std::size_t kTakeAtOnce = 4;
  Connection *taken[kTakeAtOnce];
  while (true) {
    std::size_t got = 0;
    bool more;
    {
      std::lock_guard lock(laterMutex_);
      while (got < kTakeAtOnce && !ready_.empty()) {
        taken[got++] = ready_.back();
        ready_.pop_back();
      }
      more = !ready_.empty();
    }
    if (got == 0) return;
    // With 10 ready, this thread takes 4 and signals, and another can start on the remaining 6
    // while the first 4 are sent.
    if (more) {
      // Another request thread shares the rest.
      std::uint64_t one = 1;
      n = ::write(readyFd_, &one, sizeof one);
    }
    for (std::size_t i = 0; i < got; ++i) {
      carryOn(*taken[i]);
      // Counted down only after carryOn(), so run() does not close the connection while it is
      // still in use.
      doneLater();
    }
  }
}

void Front::doneLater() {
  std::lock_guard lock(laterMutex_);
  if (--later_ == 0) laterDone_.notify_all();
}

// Destroys the connection, so callers return at once and do not touch `c` again.
void Front::close(Connection &c) {
  int fd = c.fd;
  std::unique_ptr<Connection> owned;
  {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(&c);
    if (it == connections_.end()) return;
    owned = std::move(it->second);
    connections_.erase(it);
    auto count = perAddress_.find(c.peer);
    // Dropping the entry at zero keeps perAddress_ to addresses with open connections.
    if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
  }
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
}

// Ending only the sending side tells the client the reply is complete while its late bytes are
// still read, until it closes or kDrainMs passes.
void Front::startDrain(Connection &c) {
  ::shutdown(c.fd, SHUT_WR);
  c.draining = true;
  c.in.clear();
  c.deadline = nowMs() + kDrainMs;
  arm(c);
}

// Logs the start of the request line without its query: "GET /a/b?x=1 HTTP/1.1" gives "GET /a/b".
// Both parts are length-limited because the input may not be HTTP at all.
void Front::refuse(Connection &c, int status, const std::string &reason) {
  std::string_view first(c.in);
  first = first.substr(0, first.find_first_of("\r\n"));
  std::string_view method = first.substr(0, first.find(' '));
  std::string_view path;
  if (method.size() < first.size()) {
    path = first.substr(method.size() + 1);
    path = path.substr(0, path.find_first_of(" ?"));
  }
  if (method.size() > 16) method = "-";
  if (path.size() > 200) path = path.substr(0, 200);
  log_.error(oneLine(std::string(method.empty() ? "-" : method) + " " + std::string(path.empty() ? "-" : path) + " " +
                     std::to_string(status) + ": " + reason));
  sendNow(c.fd, plainReply(status, reason));
  startDrain(c);
}

void Front::handle(Connection &c) {
  bool open = readAvailable(c);
  if (c.draining || c.expired) {
    if (c.expired && !c.out.empty()) {
      // A reply not taken in time: what is still queued for the client is dropped.
      linger drop{1, 0};
      setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
    }
    if (!open || c.expired) {
      close(c);
    } else {
      arm(c);
    }
    return;
  }
  // An earlier reply goes out in full before the next request is looked at, which keeps pipelined
  // replies in order.
  if (!c.out.empty() || c.closeAfterOut) return carryOn(c);
  c.drainAfterOut = false;
  while (true) {
    // Blank lines between requests are skipped, as HTTP readers do.
    std::size_t start = c.in.find_first_not_of("\r\n");
    c.in.erase(0, start == std::string::npos ? c.in.size() : start);
    if (c.in.empty()) {
      if (!open) return close(c);
      c.requestStart = 0;
      c.deadline = nowMs() + limits_.idleTimeout.count();
      return arm(c);
    }
    // Taken once per request, so a client sending byte by byte gains no time: with a 10000 ms
    // limit, a start at 5000 ends at 15000 whenever the last byte came.
    if (c.requestStart == 0) c.requestStart = nowMs();
    RequestFrame frame = frameRequest(c.in, limits_.maxHeaderBytes, limits_.maxBodyBytes);
    if (frame.state == RequestFrame::State::refused) return refuse(c, frame.status, frame.reason);
    if (frame.state == RequestFrame::State::partial) {
      if (!open) return close(c);
      // `continued` stays set until the request is answered, so the interim reply goes out once
      // however many reads the body takes.
      if (frame.expectsContinue && !c.continued) {
        c.in = withoutExpect(std::string_view(c.in).substr(0, frame.headerLength)) + c.in.substr(frame.headerLength);
        c.continued = true;
        sendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
        continue;
      }
      c.deadline = c.requestStart + limits_.requestDeadline.count();
      return arm(c);
    }

    // Stops the clock while the route works; the sweep passes over 0.
    c.deadline = 0;
    // With keepAliveMaxCount at 5, the fifth request on a connection is the last. A client that
    // has ended its side gets its answer and then the close.
    bool closeAfter = stopping_ || ++c.served >= limits_.keepAliveMaxCount || frame.bodyOverLimit || !open;
    bool clientCloses = false;
    RequestStream stream(c, std::string_view(c.in).substr(0, frame.length));
    Serving serving(*this, c);
    bool ok = false;
    try {
      ServingWith scope(serving);
      // File parts and plain bytes land in the same ReplyOut, in the order the route writes them.
      FileSpansWith spans(stream);
      ok = router_.serve(stream, closeAfter, clientCloses);
    } catch (const std::exception &e) {
      log_.error(std::string("request failed: ") + e.what());
    }
    // Only now may `in` change, as the stream read from it. What remains is the start of the next
    // request.
    c.in.erase(0, frame.length);
    c.requestStart = 0;
    c.continued = false;
    if (serving.later) {
      // The route finishes the reply; the connection waits for it without this thread.
      std::shared_ptr<Later> later = std::move(serving.later);
      // The reply may go out during this call and the connection may already belong to another
      // thread or be gone, so nothing after it uses `c`.
      later->park(stream.take(), !ok || closeAfter || clientCloses);
      return;
    }
    // `expired` can be set even here: the sweep may have read the old deadline just before it was
    // cleared.
    if (!ok || c.expired) return close(c);
    c.out = stream.take();
    c.replyStart = nowMs();
    c.closeAfterOut = frame.bodyOverLimit || closeAfter || clientCloses;
    c.drainAfterOut = frame.bodyOverLimit;
    // Nothing to send and nothing to close: the loop goes on to the next request in `in`.
    if (!c.out.empty() || c.closeAfterOut) return carryOn(c);
  }
}

}  // namespace pinyin::server
