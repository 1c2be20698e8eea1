/*
 * Turns the command line into Options and holds the help text. parseOptions() walks the arguments
 * once from left to right, overwriting defaults as it goes, so the last value of a repeated option
 * wins, and it stops at the first mistake with a message in `error`. Numbers have their length
 * checked before std::stoi, so a long one cannot overflow it.
 */
#include "server/Options.h"

#include "server/Validate.h"

namespace pinyin::server {

const char *const kUsage = R"(usage: pinyin-server [options]
  --listen HOST:PORT  address to listen on (default 127.0.0.1:8765; port 0 picks a free one)
  --db SPEC           storage: a SQLite file (default pinyin-server.db), or a PostgreSQL
                      URI postgresql://... or pg:CONNINFO
  --content DIR       folder served under /res/ (pages/ inside it overrides /pages/)
  --resource-base URL this host as clients reach it, http(s)://HOST[:PORT] (default the
                      listening address); avatar URLs are accepted only under it
  --threads N         request threads, 1 to 1024 (default 32); idle connections hold none
  --per-address N     open connections from one client address, 1 to 65536 (default 256)
  --dev               development sign-in: /dev/wxcode, /dev/hwidentity, codes to the log
  --dev-code DIGITS   with --dev: every text-message code is these six digits
  --wechat            WeChat code exchange (PINYIN_WECHAT_APPID, PINYIN_WECHAT_SECRET)
  --sms               text-message gateway (PINYIN_SMS_URL, PINYIN_SMS_TOKEN)
  --help              this text
)";

namespace {

bool parseListen(const std::string &text, Options &out) {
  // The last colon splits host from port, so an IPv6 host may hold colons itself: "[::1]:80" gives
  // "[::1]" and "80", and the brackets then come off.
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = text.substr(0, colon);
  std::string port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!allDigits(port) || port.size() > 5) return false;
  int value = std::stoi(port);
  if (value > 65535) return false;
  // ":9000" has an empty host, which leaves the default address in place and changes only the
  // port.
  if (!host.empty()) out.host = host;
  out.port = value;
  return true;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string> &args) {
  ParsedOptions parsed;
  Options &o = parsed.options;
  // Options read before the mistake stay in the returned copy, so callers must look at `error`
  // first.
  auto error = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    // Moves `i` on to the value, so the loop doesn't read it as an option. Whatever follows is
    // taken, even text that starts with dashes.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--dev") {
      o.dev = true;
    } else if (arg == "--wechat") {
      o.wechat = true;
    } else if (arg == "--sms") {
      o.sms = true;
    } else if (arg == "--listen" || arg == "--db" || arg == "--content" || arg == "--dev-code" || arg == "--threads" ||
               arg == "--per-address" || arg == "--resource-base") {
      auto v = value();
      if (!v || v->empty()) return error(arg + " needs a value");
      if (arg == "--listen") {
        if (!parseListen(*v, o)) return error("--listen wants HOST:PORT, got " + *v);
      } else if (arg == "--db") {
        o.db = *v;
      } else if (arg == "--content") {
        o.content = *v;
      } else if (arg == "--resource-base") {
        std::string base = *v;
        while (base.ends_with('/')) base.pop_back();
        std::size_t host = base.find("://");
        if (!validUrl(base) || host == std::string::npos || base.find('/', host + 3) != std::string::npos ||
            base.size() == host + 3)
          return error("--resource-base wants http(s)://HOST[:PORT], got " + *v);
        o.resourceBase = base;
      } else if (arg == "--threads") {
        if (!allDigits(*v) || v->size() > 4 || std::stoi(*v) < 1 || std::stoi(*v) > 1024)
          return error("--threads wants a number from 1 to 1024");
        o.threads = std::stoi(*v);
      } else if (arg == "--per-address") {
        if (!allDigits(*v) || v->size() > 5 || std::stoi(*v) < 1 || std::stoi(*v) > 65536)
          return error("--per-address wants a number from 1 to 65536");
        o.perAddress = std::stoi(*v);
      } else {
        if (!validPhoneCode(*v)) return error("--dev-code wants six digits");
        o.devCode = *v;
      }
    } else {
      return error("unknown option " + arg);
    }
  }
  // Checked after the loop, so the two options may come in either order.
  if (o.devCode && !o.dev) return error("--dev-code needs --dev");
  return parsed;
}

std::string baseUrl(const std::string &host, int port) {
  std::string shown = host;
  // A wildcard address is good for listening but not for connecting to, so loopback of the same
  // family stands in.
  if (shown == "0.0.0.0" || shown.empty()) shown = "127.0.0.1";
  if (shown == "::") shown = "::1";
  if (shown.find(':') != std::string::npos) shown = "[" + shown + "]";
  return "http://" + shown + ":" + std::to_string(port);
}

}  // namespace pinyin::server
