#pragma once
// Command line of pinyin-server.
#include <optional>
#include <string>
#include <vector>

namespace pinyin::server {

inline constexpr int kDefaultPort = 8765;

struct Options {
  std::string host = "127.0.0.1";
  int port = kDefaultPort;  // 0 picks a free port
  std::string db = "pinyin-server.db";
  std::optional<std::string> content;
  std::optional<std::string> resourceBase;  // default: the listening address
  bool dev = false;
  std::optional<std::string> devCode;
  bool wechat = false;   // production WeChat exchange, settings from the environment
  bool sms = false;      // production text-message gateway, settings from the environment
  int threads = 32;      // request threads; idle and slow connections hold none
  int perAddress = 256;  // open connections from one client address
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was fine
};

ParsedOptions parseOptions(const std::vector<std::string> &args);

// "http://HOST:PORT" as clients on this machine reach the server.
std::string baseUrl(const std::string &host, int port);

extern const char *const kUsage;

}  // namespace pinyin::server
