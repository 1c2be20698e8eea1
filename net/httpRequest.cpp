/*
 * Runs server calls in two styles over one sending function. Get and Post start a routine on the
 * shared component and report through a callback, while other routines await a Call directly. In
 * both, the transfer starts when the Call is built, and await_resume turns its outcome into a
 * Reply and logs a failure.
 */
#include "net/httpRequest.h"

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Log.h"

namespace pinyin {

httpRequest& httpRequest::Instance() {
  // The reference is empty once the component is gone, and a new object is then made, for which a
  // current world must exist.
  if (auto* h = _instance.get()) return *h;
  engine::World& world = *engine::World::current();
  auto* h = world.createObject("HttpRestful")->addComponent<httpRequest>();
  _instance = h;
  return *h;
}

std::shared_ptr<engine::HttpTransfer> httpRequest::send(engine::World& world, engine::HttpRequest request) {
  // Zero means the caller set no limit; 1 << 20 is 1,048,576 bytes. A request with a target file
  // is left alone, so large packages are not cut off.
  if (request.downloadTo.empty() && request.maxBodyBytes == 0) request.maxBodyBytes = kMaxReplyBytes;
  return engine::http(world).send(std::move(request));
}

httpRequest::Call::Call(engine::World& world, engine::HttpRequest request, std::string failLog, FailLog level)
    : transfer_(send(world, std::move(request))), failLog_(std::move(failLog)), level_(level) {}

httpRequest::Reply httpRequest::Call::await_resume() const {
  const engine::HttpTransfer& t = *transfer_;
  // On failure the text is the error, so callers must check ok before parsing it.
  Reply reply{t.ok(), t.status(), t.ok() ? t.text() : t.error()};
  if (!reply.ok && !failLog_.empty()) {
    if (level_ == FailLog::Error)
      engine::Log::error(failLog_ + t.error());
    else
      engine::Log::warning(failLog_ + t.error());
  }
  return reply;
}

std::string httpRequest::plainReason(const engine::HttpTransfer& transfer) {
  switch (transfer.failure()) {
    case engine::HttpFailure::None:
      return "";
    case engine::HttpFailure::Connect:
      return "网络连接失败";
    case engine::HttpFailure::Timeout:
      return "网络连接超时";
    case engine::HttpFailure::Status:
      return "服务器出错";
    case engine::HttpFailure::TooLarge:
      return "服务器回复过大";
    case engine::HttpFailure::Storage:
      return "设备存储空间不足";
    case engine::HttpFailure::Aborted:
      return "已取消";
    case engine::HttpFailure::Other:
      // Leaves the switch for the general wording at the end.
      break;
  }
  return "网络错误";
}

void httpRequest::Get(const std::string& url, ActionResult actionResult) {
  engine::HttpRequest r;
  r.url = url;
  startRoutine(run(std::move(r), std::move(actionResult)));
}

void httpRequest::Post(const std::string& url, const std::string& data, ActionResult actionResult,
                       const std::string& contentType) {
  engine::HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.body = data;
  r.headers.emplace_back("content-type", contentType);
  startRoutine(run(std::move(r), std::move(actionResult)));
}

engine::Routine httpRequest::run(engine::HttpRequest request, ActionResult actionResult) {
  auto reply = co_await call(world(), std::move(request), "request failed: ");
  // The callback may be empty; the request is still sent and a failure still logged.
  if (actionResult) actionResult(reply.ok, reply.text);
}

}  // namespace pinyin
