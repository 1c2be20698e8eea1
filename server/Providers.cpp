/*
 * Implements the sign-in providers: a development one that keeps codes in memory, and two that
 * make HTTP calls with settings from the environment. The settings functions return nullopt unless
 * both required values are present, so a caller can tell whether an adapter is configured before
 * making it. WeChat sign-in trades the code for a token and openid, then uses these to ask for the
 * profile. A refused code is a normal empty result there, while a failed call throws; the text
 * gateway instead logs failures and returns false.
 */
#include "server/Providers.h"

#include <httplib.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/Random.h"

namespace pinyin::server {

namespace {

constexpr std::int64_t kDevCodeSeconds = 300;

// An unset variable and an empty one look the same to callers, which test only for empty.
std::string env(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// Splits "scheme://host[:port]/path" into the client base and the path.
std::pair<std::string, std::string> splitUrl(const std::string &url) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) throw std::invalid_argument("address without scheme");
  std::size_t slash = url.find('/', scheme + 3);
  if (slash == std::string::npos) return {url, "/"};
  return {url.substr(0, slash), url.substr(slash)};
}

}  // namespace

DevProvider::DevProvider(Clock clock, Log &log, std::string avatarUrl)
    : clock_(std::move(clock)), log_(log), avatarUrl_(std::move(avatarUrl)) {}

// Expired codes are dropped each time a new one is made, so abandoned codes do not pile up in the
// map.
std::string DevProvider::wechatCode(const std::string &account) {
  std::string code = randomHex(16);
  std::int64_t now = clock_();
  std::lock_guard lock(mutex_);
  std::erase_if(codes_, [&](const auto &entry) { return entry.second.expires <= now; });
  codes_[code] = Pending{account, now + kDevCodeSeconds};
  return code;
}

std::string DevProvider::huaweiIdentity(const std::string &account) const {
  return "dev-hw-" + account + "," + account + "," + avatarUrl_;
}

std::optional<Identity> DevProvider::exchange(const std::string &code) {
  std::lock_guard lock(mutex_);
  auto it = codes_.find(code);
  if (it == codes_.end()) return std::nullopt;
  // Copied out because the erase below invalidates the iterator.
  Pending pending = it->second;
  codes_.erase(it);  // one use only
  // The code is already erased here, so an expired one is used up as well. Expiry is exclusive: a
  // code made at 1000 works at 1299 and is refused at 1300.
  if (pending.expires <= clock_()) return std::nullopt;
  return Identity{"dev-wx-" + pending.account, pending.account, avatarUrl_};
}

bool DevProvider::send(const std::string &mobile, const std::string &code) {
  log_.info("dev text message to " + mobile + ": code " + code);
  return true;
}

std::optional<WeChatSettings> wechatSettingsFromEnv() {
  WeChatSettings s;
  s.appId = env("PINYIN_WECHAT_APPID");
  s.secret = env("PINYIN_WECHAT_SECRET");
  if (s.appId.empty() || s.secret.empty()) return std::nullopt;
  // apiBase keeps its built-in default unless the variable has a value.
  if (std::string base = env("PINYIN_WECHAT_API"); !base.empty()) s.apiBase = base;
  return s;
}

std::optional<TextGatewaySettings> textGatewaySettingsFromEnv() {
  TextGatewaySettings s;
  s.url = env("PINYIN_SMS_URL");
  s.token = env("PINYIN_SMS_TOKEN");
  if (s.url.empty() || s.token.empty()) return std::nullopt;
  return s;
}

namespace {

// WeChat's web authorisation: code -> access token and openid -> user info.
class WeChatOAuth final : public WeChatProvider {
 public:
  WeChatOAuth(WeChatSettings settings, Log &log) : settings_(std::move(settings)), log_(log) {}

  std::optional<Identity> exchange(const std::string &code) override {
    httplib::Client client(settings_.apiBase);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto token = getJson(client, "/sns/oauth2/access_token",
                         {{"appid", settings_.appId},
                          {"secret", settings_.secret},
                          {"code", code},
                          {"grant_type", "authorization_code"}});
    if (!token) return std::nullopt;
    // A missing member gives the empty default, which counts as a refusal below; a member of
    // another type makes value() throw.
    std::string accessToken = token->value("access_token", "");
    std::string openid = token->value("openid", "");
    if (accessToken.empty() || openid.empty()) return std::nullopt;
    auto info = getJson(client, "/sns/userinfo", {{"access_token", accessToken}, {"openid", openid}});
    // The openid alone identifies the user, so a refused profile request still signs in, with
    // empty nickname and picture. A transport failure in that second request throws out of
    // exchange.
    Identity identity{openid, "", ""};
    if (info) {
      identity.nickname = info->value("nickname", "");
      identity.url = info->value("headimgurl", "");
    }
    return identity;
  }

 private:
  // The reply object, or nullopt when WeChat answered with an error code.
  std::optional<nlohmann::json> getJson(httplib::Client &client, const std::string &path,
                                        const httplib::Params &params) {
    auto res = client.Get(path, params, httplib::Headers{});
    if (!res) throw std::runtime_error("wechat: " + httplib::to_string(res.error()));
    if (res->status != 200) throw std::runtime_error("wechat: status " + std::to_string(res->status));
    // With exceptions off, bad JSON yields a discarded value, which is_object() rejects together
    // with arrays and plain values.
    auto body = nlohmann::json::parse(res->body, nullptr, false);
    if (!body.is_object()) throw std::runtime_error("wechat: reply is not an object");
    // An errcode of 0 means success and must not be treated as a refusal.
    if (body.contains("errcode") && body["errcode"] != 0) {
      log_.info("wechat refused " + path + " with errcode " + body["errcode"].dump());
      return std::nullopt;
    }
    return body;
  }

  WeChatSettings settings_;
  Log &log_;
};

// A text-message gateway that takes POST {"mobile","code"} with a bearer token.
class TextGateway final : public TextSender {
 public:
  TextGateway(TextGatewaySettings settings, Log &log) : settings_(std::move(settings)), log_(log) {
    // The address is split once, at construction, so one without a scheme throws from
    // makeTextGateway and not on the first message.
    std::tie(base_, path_) = splitUrl(settings_.url);
  }

  bool send(const std::string &mobile, const std::string &code) override {
    // A new client for each message means concurrent calls share no connection.
    httplib::Client client(base_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers{{"Authorization", "Bearer " + settings_.token}};
    nlohmann::json body = {{"mobile", mobile}, {"code", code}};
    auto res = client.Post(path_, headers, body.dump(), "application/json");
    if (!res) {
      log_.error("text gateway: " + httplib::to_string(res.error()));
      return false;
    }
    // Any 2xx status counts as sent; the reply body is not read.
    if (res->status < 200 || res->status >= 300) {
      log_.error("text gateway: status " + std::to_string(res->status));
      return false;
    }
    return true;
  }

 private:
  TextGatewaySettings settings_;
  Log &log_;
  std::string base_;
  std::string path_;
};

}  // namespace

std::unique_ptr<WeChatProvider> makeWeChatOAuth(WeChatSettings settings, Log &log) {
  return std::make_unique<WeChatOAuth>(std::move(settings), log);
}

std::unique_ptr<TextSender> makeTextGateway(TextGatewaySettings settings, Log &log) {
  return std::make_unique<TextGateway>(std::move(settings), log);
}

}  // namespace pinyin::server
