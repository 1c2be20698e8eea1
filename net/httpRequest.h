#pragma once
// The shared request component: one server call per routine; success means an empty error text.
#include <coroutine>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSystem.h"

namespace pinyin {

class httpRequest : public engine::Component {
 public:
  using ActionResult = std::function<void(bool success, const std::string& text)>;
  static inline engine::Ref<httpRequest> _instance;
  // The live instance; a new "HttpRestful" object in the active scene when there is none.
  static httpRequest& Instance();

  void Get(const std::string& url, ActionResult actionResult);
  void Post(const std::string& url, const std::string& data, ActionResult actionResult,
            const std::string& contentType = "application/json;charset=utf-8");

  // Largest reply held in memory unless a request sets its own limit; bodies streamed to a
  // file (package downloads) have none.
  static constexpr uint64_t kMaxReplyBytes = 1 << 20;

  // A failed transfer in a few plain words for the child's toast ("网络连接失败"); the raw error
  // text belongs in the log only.
  static std::string plainReason(const engine::HttpTransfer& transfer);

  // What an awaited call gives back: ok when the transfer succeeded (no transport failure,
  // time-out or status of 400 or more); text is the body when ok and the error text otherwise.
  struct Reply {
    bool ok = false;
    long status = 0;
    std::string text;
  };
  enum class FailLog { Warning, Error };

  // One server call, awaited by a routine of any component:
  //   auto reply = co_await httpRequest::call(world(), std::move(r), "登录失败");
  // The request is sent at once (replies held in memory are capped at kMaxReplyBytes unless it
  // sets its own limit); a failure is logged as the given text followed by the error text
  // (nothing is logged when the text is empty). transfer() is the running request, for progress,
  // abort, bytes and the plain reason.
  class Call {
   public:
    Call(engine::World& world, engine::HttpRequest request, std::string failLog, FailLog level);
    const std::shared_ptr<engine::HttpTransfer>& transfer() const { return transfer_; }

    bool await_ready() const noexcept { return transfer_->done(); }
    bool await_suspend(std::coroutine_handle<engine::Routine::promise_type> h) {
      return engine::waitFor(transfer_).await_suspend(h);
    }
    Reply await_resume() const;

   private:
    std::shared_ptr<engine::HttpTransfer> transfer_;
    std::string failLog_;
    FailLog level_;
  };
  static Call call(engine::World& world, engine::HttpRequest request, std::string failLog = {},
                   FailLog level = FailLog::Warning) {
    return Call(world, std::move(request), std::move(failLog), level);
  }

  // Sends one request from any routine owner; the caller awaits engine::waitFor(result).
  static std::shared_ptr<engine::HttpTransfer> send(engine::World& world, engine::HttpRequest request);

 private:
  engine::Routine run(engine::HttpRequest request, ActionResult actionResult);
};

}  // namespace pinyin
