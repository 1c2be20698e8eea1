/*
 * Turns a sign-in request into an HTTP fetch and hands its answer back by callback. A request only
 * queues a job; each poll then starts jobs that have no transfer yet, passes over unfinished ones
 * and removes finished ones, ending in either deliver or toast.
 */
#include "host/desktop/DevSignIn.h"

#include "engine/net/HttpSystem.h"
#include "engine/net/PercentEncode.h"
#include "engine/platform/Log.h"

namespace host {

namespace {
std::string trimmed(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

DevSignIn::DevSignIn(Options options) : options_(std::move(options)) {}
DevSignIn::~DevSignIn() = default;

bool DevSignIn::handles(std::string_view method) const { return method == "loginWeixin" || method == "signInNewWay"; }

void DevSignIn::request(std::string_view method) {
  if (handles(method)) jobs_.push_back({std::string(method), nullptr});
}

void DevSignIn::poll(engine::World& world, const Deliver& deliver, const Toast& toast) {
  for (size_t i = 0; i < jobs_.size();) {
    Job& job = jobs_[i];
    bool wechat = job.method == "loginWeixin";
    if (!job.transfer) {
      engine::HttpRequest r;
      r.url = options_.server + (wechat ? "/dev/wxcode?account=" : "/dev/hwidentity?account=") +
              engine::percentEncode(options_.account);
      job.transfer = engine::http(world).send(std::move(r));
    }
    if (!job.transfer->done()) {
      ++i;
      continue;
    }
    auto t = std::move(job.transfer);
    // The slot is erased before any callback runs, with the transfer moved out and wechat already
    // computed, as job is no longer valid from here on; i stays put because the next job slides
    // into it.
    jobs_.erase(jobs_.begin() + static_cast<long>(i));
    std::string answer = trimmed(t->text());
    // A blank answer counts as a failure too; the job is dropped, not retried.
    if (!t->error().empty() || answer.empty()) {
      engine::Log::warning(
          "desktop sign-in: the development provider did not answer (is the server running with --dev?) " + t->error());
      toast("开发登录不可用");
      continue;
    }
    engine::Log::info("desktop sign-in: answer for account " + options_.account);
    deliver(options_.target, wechat ? "loginCallBack" : "loginCallBackHW", answer);
  }
}

}  // namespace host
