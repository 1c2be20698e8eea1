#pragma once
// A real HTTP server on 127.0.0.1 (free port) for tests: records every request and answers
// through a handler the test sets.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(r);
        h = handler_;
      }
      Reply reply = h ? h(r) : Reply{404, "", "text/plain"};
      res.status = reply.status;
      if (reply.sendOnly >= reply.body.size()) {
        res.set_content(reply.body, reply.contentType);
        return;
      }
      auto body = std::make_shared<std::string>(reply.body);
      size_t only = reply.sendOnly;
      res.set_content_provider(body->size(), reply.contentType,
                               [body, only](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= only) return false;  // drop the connection
                                 size_t n = std::min(length, only - offset);
                                 sink.write(body->data() + offset, n);
                                 return true;
                               });
    };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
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
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex m_;
  Handler handler_;
  std::vector<Request> requests_;
};

}  // namespace pinyin::test
