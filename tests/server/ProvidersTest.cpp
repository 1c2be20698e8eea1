// The production sign-in adapters against stand-in services on loopback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Support.h"
#include "support/LoopbackServer.h"

namespace pinyin::server::test {
namespace {

using nlohmann::json;

const std::string kSecret = "s3cr3t-app-secret";
const std::string kToken = "t0ken-for-texts";

// Answers like WeChat's authorisation service for the code "good".
void fakeWeChat(httplib::Server &s) {
  s.Get("/sns/oauth2/access_token", [](const httplib::Request &req, httplib::Response &res) {
    bool ok = req.get_param_value("appid") == "wxapp" && req.get_param_value("secret") == kSecret &&
              req.get_param_value("code") == "good" && req.get_param_value("grant_type") == "authorization_code";
    res.set_content(ok ? R"({"access_token":"AT","openid":"oWX123"})" : R"({"errcode":40029,"errmsg":"invalid code"})",
                    "application/json");
  });
  s.Get("/sns/userinfo", [](const httplib::Request &req, httplib::Response &res) {
    if (req.get_param_value("access_token") != "AT") return res.set_content(R"({"errcode":40001})", "application/json");
    res.set_content(R"({"openid":"oWX123","nickname":"小明","headimgurl":"https://img/1.png"})", "application/json");
  });
}

TEST(ServerProviders, WeChatExchangeSignsTheUserIn) {
  support::LoopbackServer<> wechat;
  fakeWeChat(wechat.routes());
  ASSERT_TRUE(wechat.start());
  CapturedLog log;
  Providers providers;
  providers.wechat = makeWeChatOAuth(WeChatSettings{"wxapp", kSecret, wechat.base()}, log.log());
  TestServer server(ServerSetup{.dev = false, .providers = providers});

  auto res = server.client().Get("/mp/auth?code=good");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  json user = json::parse(res->body)[0];
  EXPECT_EQ(user["openid"], "oWX123");
  EXPECT_EQ(user["nickname"], "小明");
  EXPECT_EQ(user["url"], "");  // WeChat's picture host is not the resource host

  EXPECT_EQ(server.client().Get("/mp/auth?code=bad")->status, 401);
  // The secret travels as a request parameter, so logging a full request could expose it.
  for (const auto &line : log.lines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
  for (const auto &line : server.log().lines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

TEST(ServerProviders, WeChatUnreachableIsABadGateway) {
  CapturedLog log;
  Providers providers;
  providers.wechat =
      makeWeChatOAuth(WeChatSettings{"wxapp", kSecret, "http://127.0.0.1:" + std::to_string(freePort())}, log.log());
  TestServer server(ServerSetup{.dev = false, .providers = providers});
  // An unreachable service gives 502, unlike the 401 for a code that the service refused.
  EXPECT_EQ(server.client().Get("/mp/auth?code=good")->status, 502);
  for (const auto &line : server.log().lines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

TEST(ServerProviders, TextGatewayCarriesTheCode) {
  // Guards sent and status, which the gateway's handler uses while serving a request and the test
  // uses in between. All three are declared before the gateway because the handler holds
  // references to them.
  std::mutex mutex;
  std::vector<json> sent;
  int status = 200;
  support::LoopbackServer<> gateway;
  gateway.routes().Post("/send", [&](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard lock(mutex);
    if (req.get_header_value("Authorization") != "Bearer " + kToken) {
      res.status = 401;
      return;
    }
    sent.push_back(json::parse(req.body));
    res.status = status;
  });
  ASSERT_TRUE(gateway.start());
  CapturedLog log;
  Providers providers;
  providers.text = makeTextGateway(TextGatewaySettings{gateway.base() + "/send", kToken}, log.log());
  TestServer server(ServerSetup{.dev = false, .devCode = std::nullopt, .providers = providers});

  ASSERT_EQ(server.client().Get("/game/game/getNewCodeByMobile?mobile=13912345678&userType=3")->status, 200);
  std::string code;
  {
    // The lock must be released before the next text is requested: the handler needs it to reply,
    // and the test would be waiting for that reply.
    std::lock_guard lock(mutex);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["mobile"], "13912345678");
    code = sent[0]["code"];
    status = 500;
  }
  EXPECT_EQ(code.size(), 6u);
  std::string query = "mobile=13912345678&code=" + code;
  auto login = server.client().Post("/game/game/updataByMobileCode?" + query, query, "application/text");
  EXPECT_NE(json::parse(login->body)["openid"], "");

  // A failing gateway is a failed request; neither token nor code reach the log.
  server.clock().advance(60);
  EXPECT_EQ(server.client().Get("/game/game/getNewCodeByMobile?mobile=13912345678")->status, 502);
  // Both logs are searched for the mobile number as well as the token.
  for (auto *l : {&log, &server.log()}) {
    for (const auto &line : l->lines()) {
      EXPECT_EQ(line.find(kToken), std::string::npos) << line;
      EXPECT_EQ(line.find("13912345678"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace pinyin::server::test
