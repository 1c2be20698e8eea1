#pragma once
// The HTTP routes of the app server and the static resource host.
#include <memory>
#include <optional>
#include <string>

#include "server/Clock.h"
#include "server/Log.h"
#include "server/Providers.h"
#include "server/StaticFiles.h"
#include "server/Store.h"

namespace httplib {
class Server;
}

namespace pinyin::server {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

struct Providers {
  std::shared_ptr<WeChatProvider> wechat;  // null: WeChat sign-in answers 503
  std::shared_ptr<TextSender> text;        // null: code requests answer 503
  std::shared_ptr<DevProvider> dev;        // null: /dev/ answers 404
};

struct AppConfig {
  std::optional<std::string> fixedPhoneCode;  // development: every texted code is this one
  CodePolicy codes;
  int leaderboardRows = 50;
  // The resource host as clients reach it ("http://host:port"); avatar URLs must be on it.
  std::string resourceBase;
};

class App {
 public:
  App(AppConfig config, Store &store, StaticFiles files, Providers providers, Log &log, Clock clock);

  // Registers every route, the body limit, and error and exception handling.
  void install(httplib::Server &server);

 private:
  AppConfig config_;
  Store &store_;
  StaticFiles files_;
  Providers providers_;
  Log &log_;
  Clock clock_;
};

}  // namespace pinyin::server
