#pragma once
// A reply that its route finishes later, on whichever thread does the route's work (the
// upload writer, say): the connection waits for it without holding a request thread.
#include <memory>
#include <string>

namespace pinyin::server {

class LaterReply {
 public:
  virtual ~LaterReply() = default;
  // Sends the reply the route wrote. Once, from any thread.
  virtual void send() = 0;
  // Sends a JSON error reply {"error": reason} instead. Once, from any thread.
  virtual void fail(int status, const std::string &reason) = 0;
};

// Gives a route's reply a later one; set by the front while it serves a request.
class LaterReplySource {
 public:
  virtual ~LaterReplySource() = default;
  virtual std::shared_ptr<LaterReply> take() = 0;
};

// Called by a route just before it hands its work on: the reply it then writes is held
// until send() or fail(); a LaterReply dropped without either answers 500. Null when the
// request is not served by a front that can wait: the route then answers at once.
std::shared_ptr<LaterReply> replyLater();

// Makes `source` the one replyLater() uses on this thread while it lives.
class ServingWith {
 public:
  explicit ServingWith(LaterReplySource &source);
  ~ServingWith();
  ServingWith(const ServingWith &) = delete;
  ServingWith &operator=(const ServingWith &) = delete;

 private:
  LaterReplySource *previous_;
};

}  // namespace pinyin::server
