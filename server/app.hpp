#pragma once
// The HTTP routes of the app server and the static resource host.
#include "server/clock.hpp"
#include "server/log.hpp"
#include "server/providers.hpp"
#include "server/static_files.hpp"
#include "server/store.hpp"

#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace pinyin::server {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

struct Providers {
  std::shared_ptr<WeChatProvider> wechat; // null: WeChat sign-in answers 503
  std::shared_ptr<TextSender> text;       // null: code requests answer 503
  std::shared_ptr<DevProvider> dev;       // null: /dev/ answers 404
};

struct AppConfig {
  std::optional<std::string> fixedPhoneCode; // development: every texted code is this one
  CodePolicy codes;
  int leaderboardRows = 50;
  int threads = 32; // request threads; each open keep-alive connection holds one
};

class App {
public:
  App(AppConfig config, Store &store, StaticFiles files, Providers providers, Log &log, Clock clock);

  // Socket settings; they take effect only when called before the server binds. A port that
  // another process listens on cannot be bound.
  static void prepareSocket(httplib::Server &server);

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

} // namespace pinyin::server
