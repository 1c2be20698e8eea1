#pragma once
// Sign-in providers: WeChat code exchange and text-message sending. The production
// adapters call outside services with credentials from the environment; the
// development provider stands in for both on a desktop.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/Clock.h"
#include "server/Log.h"

namespace pinyin::server {

struct Identity {
  std::string openid;
  std::string nickname;
  std::string url;
};

class WeChatProvider {
 public:
  virtual ~WeChatProvider() = default;
  // The account behind a one-time authorisation code, or nullopt when the code is refused.
  // Throws when the service cannot be asked.
  virtual std::optional<Identity> exchange(const std::string &code) = 0;
};

class TextSender {
 public:
  virtual ~TextSender() = default;
  // Sends the code to the number; false when it could not be sent.
  virtual bool send(const std::string &mobile, const std::string &code) = 0;
};

// Development stand-in: hands out WeChat-style codes for named test accounts and
// writes text-message codes to the log.
class DevProvider final : public WeChatProvider, public TextSender {
 public:
  DevProvider(Clock clock, Log &log, std::string avatarUrl);

  // A one-time code for the account, valid five minutes.
  std::string wechatCode(const std::string &account);
  // The Huawei-style identity text "id,name,avatarUrl" for the account.
  std::string huaweiIdentity(const std::string &account) const;

  std::optional<Identity> exchange(const std::string &code) override;
  bool send(const std::string &mobile, const std::string &code) override;

 private:
  struct Pending {
    std::string account;
    std::int64_t expires = 0;
  };
  Clock clock_;
  Log &log_;
  std::string avatarUrl_;
  std::mutex mutex_;
  std::map<std::string, Pending> codes_;
};

// Settings of the production adapters, read from the environment.
struct WeChatSettings {
  std::string appId;
  std::string secret;
  std::string apiBase = "https://api.weixin.qq.com";
};
struct TextGatewaySettings {
  std::string url;    // full address that accepts POST {"mobile","code"}
  std::string token;  // sent as a bearer token
};

// PINYIN_WECHAT_APPID, PINYIN_WECHAT_SECRET, PINYIN_WECHAT_API (optional base address).
std::optional<WeChatSettings> wechatSettingsFromEnv();
// PINYIN_SMS_URL, PINYIN_SMS_TOKEN.
std::optional<TextGatewaySettings> textGatewaySettingsFromEnv();

std::unique_ptr<WeChatProvider> makeWeChatOAuth(WeChatSettings settings, Log &log);
std::unique_ptr<TextSender> makeTextGateway(TextGatewaySettings settings, Log &log);

}  // namespace pinyin::server
