/*
 * Lets a test script HTTP answers and afterwards inspect what the app sent. The constructor
 * installs one callback for all GET and POST paths and starts serving at once; the callback notes
 * each request and passes it to the current handler, or answers 404 while none is set. The server
 * works on its own threads, so the mutex guards both the handler and the request list.
 */
#pragma once
// The app's stand-in server: the loopback server recording every request and answering through a
// handler the test sets.
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

namespace pinyin::test {

class TestServer {
 public:
  struct Request {
    std::string method, path, query, body, contentType;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    size_t sendOnly = std::string::npos;  // close the connection after this many body bytes
  };
  using Handler = std::function<Reply(const Request&)>;

  TestServer() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      Request r{req.method, req.path, queryOf(req.target), req.body, req.get_header_value("Content-Type")};
      Handler h;
      {
        // The handler is copied under the lock and called after its release, so it may itself call
        // requests() or onRequest() without deadlocking.
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(r);
        h = handler_;
      }
      Reply reply = h ? h(r) : Reply{404, "", "text/plain"};
      res.status = reply.status;
      // The default npos is at least any body size, so ordinary replies leave here whole.
      if (reply.sendOnly >= reply.body.size()) {
        res.set_content(reply.body, reply.contentType);
        return;
      }
      // httplib calls the provider after this callback has returned, so the lambda shares
      // ownership of the body.
      auto body = std::make_shared<std::string>(reply.body);
      size_t only = reply.sendOnly;
      res.set_content_provider(body->size(), reply.contentType,
                               [body, only](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // With a 10 byte body and sendOnly 4, the client is promised 10
                                 // bytes, gets 4 and then loses the connection.
                                 if (offset >= only) return false;  // drop the connection
                                 size_t n = std::min(length, only - offset);
                                 sink.write(body->data() + offset, n);
                                 return true;
                               });
    };
    server_.routes().Get(".*", handle);
    server_.routes().Post(".*", handle);
    if (!server_.start()) throw std::runtime_error("the test server did not start");
  }

  std::string base() const { return server_.base(); }
  void onRequest(Handler h) {
    std::lock_guard<std::mutex> lock(m_);
    handler_ = std::move(h);
  }
  std::vector<Request> requests() {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
  }
  size_t count(const std::string& path) {
    size_t n = 0;
    for (auto& r : requests())
      if (r.path == path) ++n;
    return n;
  }

 private:
  static std::string queryOf(const std::string& target) {
    size_t q = target.find('?');
    return q == std::string::npos ? "" : target.substr(q + 1);
  }
  std::mutex m_;
  Handler handler_;
  std::vector<Request> requests_;
  support::LoopbackServer<> server_;  // last: stops before the state its handler uses goes
};

}  // namespace pinyin::test
