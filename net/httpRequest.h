#pragma once
// The shared request component: one server call per routine; success means an empty error text.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"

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

  // Sends one request from any routine owner; the caller awaits engine::waitFor(result).
  static std::shared_ptr<engine::HttpTransfer> send(engine::World& world, engine::HttpRequest request);

 private:
  engine::Routine run(engine::HttpRequest request, ActionResult actionResult);
};

}  // namespace pinyin
