#pragma once
// Desktop sign-in against the reference server's development provider (`pinyin-server --dev`):
// "loginWeixin" fetches a one-time code for the account (GET /dev/wxcode?account=NAME) and
// answers "loginCallBack"; "signInNewWay" fetches "id,name,url" (GET /dev/hwidentity) and
// answers "loginCallBackHW". Requests go through the world's HTTP client, never blocking.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
class HttpTransfer;
}  // namespace engine

namespace host {

class DevSignIn {
 public:
  struct Options {
    std::string server;  // app server base, no trailing slash
    std::string account = "kid";
    std::string target = "mySdk";  // the object that hears the answers
  };
  using Deliver = std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;
  using Toast = std::function<void(const std::string& text)>;

  explicit DevSignIn(Options options);
  ~DevSignIn();

  // True for the two sign-in methods; the request goes out on the next poll.
  bool handles(std::string_view method) const;
  void request(std::string_view method);
  // Sends what was asked and answers what has finished.
  void poll(engine::World& world, const Deliver& deliver, const Toast& toast);
  size_t pending() const { return jobs_.size(); }

 private:
  struct Job {
    std::string method;
    std::shared_ptr<engine::HttpTransfer> transfer;
  };
  Options options_;
  std::vector<Job> jobs_;
};

}  // namespace host
