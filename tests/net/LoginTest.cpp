// Sign-in: the number check, the WeChat, Huawei and phone flows, and the settings buttons.
#include <nlohmann/json.hpp>

#include "net/LoginFixture.h"
#include "net/LoginFlow.h"
#include "net/loginBtn.h"
#include "net/mySdk.h"
#include "net/utils.h"
#include "progress/PlayNum.h"

namespace pinyin::test {

namespace {
// The id is a JSON number here, while the store is later expected to hold it as the text "7".
const char* kUser = R"([{"id":7,"nickname":"小明","openid":"oid-7","star":3,"url":""}])";
}

TEST(IsPhoneOK, FourPatternsInOrder) {
  struct Case {
    const char* number;
    bool ok;
  } cases[] = {
      {"13912345678", true},   // 139: first pattern
      {"1391234567", false},   // 10 characters
      {"12012345678", false},  // 120 matches none
      {"14512345678", true},   // 145: second and fourth
      {"145123456789", true},  // the second pattern is anchored at the start only
      {"16612345678", true},   // 166: third
      {"19912345678", true},   // 199: fourth
      {"19012345678", false},  // 190: none
      {"1391234567a", false}, {" 13912345678", false}, {"", false},
  };
  for (auto& c : cases) EXPECT_EQ(utils::IsPhoneOK(c.number), c.ok) << c.number;
}

// A long value keeps two characters at each end, or four at the end for an openid. Shorter values
// show less: "abc" is hidden entirely and "abcdef" gives only "def", so a short value is never
// printed whole.
TEST(LoginMask, ShowsOnlyTheEnds) {
  EXPECT_EQ(login::masked("13912345678"), "13****78");
  EXPECT_EQ(login::masked("abc"), "****");
  EXPECT_EQ(login::openidTail("oAbCdEfGhIjKlMnOpQrStUvWx1234"), "****1234");
  EXPECT_EQ(login::openidTail("abcdef"), "****def");
  EXPECT_EQ(login::openidTail(""), "****");
}

class LoginTest : public LoginFixture {};

// The sign-in runs in two halves. wxLogin asks the host for a code and swaps the panel for the
// loading indicator; the host's answer, sent to mySdk, then starts the server request whose record
// is stored and greeted.
TEST_F(LoginTest, WechatCodeSignsInAndOpensTheMap) {
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/mp/auth") return {200, kUser};
    return {404, ""};
  });
  bootApp();
  agree(true);
  panel().wxLogin();
  EXPECT_TRUE(host_->called("loginWeixin"));
  EXPECT_TRUE(find("login_weixin/load")->activeSelf());
  EXPECT_FALSE(find("login_weixin/Panel")->activeSelf());

  host_->send("mySdk", "loginCallBack", "a code/with?odd&chars");
  ASSERT_TRUE(settleUntil([&] { return !stored("openid").empty(); }));
  EXPECT_FALSE(find("login_weixin/load")->activeSelf());
  for (auto& r : server.requests()) {
    if (r.path == "/mp/auth") {
      // The code travels as one query value: the space becomes %20, the slash %2F, and ? and & are
      // escaped too, so they cannot start another parameter.
      EXPECT_EQ(r.query, "code=a%20code%2Fwith%3Fodd%26chars");
    }
  }
  EXPECT_EQ(stored("u_id"), "7");
  EXPECT_EQ(stored("u_name"), "小明");
  EXPECT_EQ(stored("openid"), "oid-7");
  EXPECT_TRUE(toasted("登录成功，欢迎小明"));
  EXPECT_TRUE(log_->contains("load namepinyin_map"));
  // Neither the sign-in code nor the openid may appear in the log, even though both pass through
  // this flow.
  EXPECT_FALSE(log_->contains("a code/with"));
  EXPECT_FALSE(log_->contains("oid-7"));
}

TEST_F(LoginTest, UntickedAgreementNudgesAndCallsNothing) {
  bootApp();
  // The panel is opened first so that the last check means something: a refused press has to leave
  // it open for the child to tick the box.
  panel().togglewxpayPanel(true);
  panel().wxLogin();
  panel().hwLogin();
  EXPECT_FALSE(host_->called("loginWeixin"));
  EXPECT_FALSE(host_->called("signInNewWay"));
  EXPECT_TRUE(toasted("请勾选用户协议后登录"));
  EXPECT_TRUE(find("login_weixin/Panel")->activeSelf());
}

// Covers a record with no openid, one with an empty id, text that is not JSON, and an array with
// no record. Each must fail as a whole: the id 7 in the first reply may not be stored just because
// it was readable.
TEST_F(LoginTest, RecordWithoutOpenidOrIdIsAFailedSignIn) {
  const char* replies[] = {R"([{"id":7,"nickname":"n","url":""}])", R"({"id":"","nickname":"n","url":"","openid":"o"})",
                           "not json", R"([])"};
  for (const char* reply : replies) {
    server.onRequest([reply](const TestServer::Request&) { return TestServer::Reply{200, reply}; });
    bootApp();
    host_->send("mySdk", "loginCallBack", "code");
    ASSERT_TRUE(settleUntil([&] { return toasted("授权登录失败"); })) << reply;
    EXPECT_EQ(stored("openid"), "") << reply;
    EXPECT_EQ(stored("u_id"), "") << reply;
    EXPECT_FALSE(toasted("登录成功")) << reply;
    TearDown();
    // Starts the next round with a new app; after the last round it also leaves one for the
    // framework's own TearDown to close.
    SetUp();
  }
}

// The host's text is split at the comma into openid and nickname. The user is registered with
// insertUser, and the identity that gets stored is the record read back through getUserByOpenid.
// The quote in the nickname checks that it is escaped when sent and plain again when stored.
TEST_F(LoginTest, HuaweiTextWithTwoPiecesRegistersWithAnEmptyUrl) {
  std::string body, contentType;
  server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/game/user/insertUser") {
      body = r.body;
      contentType = r.contentType;
      return {200, R"({"saved":true})"};
    }
    if (r.path == "/game/user/getUserByOpenid")
      return {200, R"([{"id":9,"nickname":"华\"为","openid":"hw-1","url":""}])"};
    return {404, ""};
  });
  bootApp();
  host_->send("mySdk", "loginCallBackHW", "hw-1,华\"为");
  ASSERT_TRUE(settleUntil([&] { return stored("openid") == "hw-1"; }));
  // Compared byte for byte, including the leading space. The nickname is sent a second time as
  // appname, and url is present but empty because the host's text has no picture.
  EXPECT_EQ(body, R"( {"openid":"hw-1","nickname":"华\"为","url":"","appname":"华\"为","usertype":"1"})");
  EXPECT_EQ(contentType, "application/json");
  EXPECT_EQ(stored("u_name"), "华\"为");
  EXPECT_TRUE(toasted("登录成功，欢迎华\"为"));
}

TEST_F(LoginTest, HuaweiTextWithOnePieceSendsNothing) {
  // No comma at all, an empty openid before the comma, and an empty text: none of them gives a
  // usable openid and name pair.
  for (const char* text : {"hw-only", ",name", ""}) {
    bootApp();
    // Shown by hand because no login button was pressed; otherwise the check that the refusal
    // hides it would pass without proving anything.
    find("login_weixin/load")->setActive(true);
    host_->send("mySdk", "loginCallBackHW", text);
    // The refusal is said, and nothing it might have sent is still on its way.
    ASSERT_TRUE(settleUntil([&] { return toasted("授权登录失败"); })) << text;
    ASSERT_TRUE(settle()) << text;
    EXPECT_EQ(requests("/game/user/insertUser"), 0u) << text;
    EXPECT_FALSE(find("login_weixin/load")->activeSelf()) << text;
    TearDown();
    SetUp();
  }
}

// On builds 2 and 3 the phone panel stands in for the WeChat one. A WeChat answer arriving anyway
// must not reach the server, but it still has to clear the indicator, or the child would be left
// waiting.
TEST_F(LoginTest, TabletBuildsOnlyHideTheIndicatorOnAWechatAnswer) {
  for (int build : {2, 3}) {
    buildType = build;
    TearDown();
    SetUp();
    bootApp();
    EXPECT_TRUE(panel().phoneLoginPanel->activeSelf()) << build;
    EXPECT_FALSE(panel().weixin->activeSelf()) << build;
    find("login_weixin/load")->setActive(true);
    host_->send("mySdk", "loginCallBack", "code");
    ASSERT_TRUE(settleUntil([&] { return !find("login_weixin/load")->activeSelf(); })) << build;
    ASSERT_TRUE(settle()) << build;  // nothing it might have sent is still on its way
    EXPECT_TRUE(server.requests().empty()) << build;
  }
}

TEST_F(LoginTest, CodeButtonFailureEndsTheCountdownAtOnce) {
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/game/game/getNewCodeByMobile") return {429, R"({"error":"too soon"})"};
    return {404, ""};
  });
  buildType = 2;
  TearDown();
  SetUp();
  bootApp();
  // A number that fails the check is refused before the button locks, so it can be corrected and
  // sent straight away.
  type("Input_phone", "12345");
  panel().getPhoneCode();
  EXPECT_TRUE(toasted("请输入正确的手机号"));
  EXPECT_TRUE(panel().iscanGetPhoneCode);

  type("Input_phone", "13912345678");
  panel().getPhoneCode();
  // The lock, the "60s" label and the grey colour are set by the press itself, before any reply is
  // in. The 429 reply then undoes all three without waiting for the count to run out.
  EXPECT_FALSE(panel().iscanGetPhoneCode);
  EXPECT_EQ(label("input_info_Button/Text"), "60s");
  EXPECT_EQ(find("input_info_Button")->getComponent<engine::Image>()->color, (engine::Color{0.86f, 0.86f, 0.86f, 1}));
  ASSERT_TRUE(settleUntil([&] { return toasted("验证码发送失败"); }));
  EXPECT_TRUE(panel().iscanGetPhoneCode);
  EXPECT_FALSE(panel().countingDown());
  EXPECT_EQ(label("input_info_Button/Text"), "获取验证码");
  EXPECT_EQ(find("input_info_Button")->getComponent<engine::Image>()->color, (engine::Color{0.35f, 0.84f, 0.15f, 1}));
  // userType follows the build type, which is 2 in this test.
  EXPECT_EQ(server.requests().back().query, "mobile=13912345678&userType=2");
}

TEST_F(LoginTest, CodeButtonIsLockedForSixtySeconds) {
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/game/game/getNewCodeByMobile") return {200, R"({"sent":true})"};
    return {404, ""};
  });
  bootApp();
  type("Input_phone", "13912345678");
  panel().getPhoneCode();
  ASSERT_TRUE(settleUntil([&] { return toasted("验证码发送成功"); }));
  panel().getPhoneCode();  // ignored while counting
  EXPECT_EQ(requests("/game/game/getNewCodeByMobile"), 1u);
  // Read from the label rather than taken as "60s", because waiting for the toast has already used
  // some of the count.
  std::string first = label("input_info_Button/Text");
  advance(1);
  EXPECT_NE(label("input_info_Button/Text"), first);
  // With the second above this makes at least 61 seconds since the press, past the end of the
  // count.
  advance(60);
  EXPECT_EQ(label("input_info_Button/Text"), "获取验证码");
  EXPECT_TRUE(panel().iscanGetPhoneCode);
}

// dianji is true while a press may start a sign-in and false while one is pending. It has to
// return to true after a failure as well as a success, or one wrong code would block every later
// attempt.
TEST_F(LoginTest, PhoneSignInRunsOnceWhilePending) {
  std::string query, body;
  server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/game/game/updataByMobileCode") {
      query = r.query;
      body = r.body;
      // A wrong code is answered with status 200 and an empty body, so the app must tell it from a
      // success by the missing record.
      if (r.query.find("code=000000") != std::string::npos) return {200, ""};
      return {200, R"({"id":11,"nickname":"x","openid":"phone-openid-1234","star":0,"url":""})"};
    }
    return {404, ""};
  });
  bootApp();
  agree(true);
  type("Input_phone", "13912345678");
  panel().phoneCodeOneKeyLogin();
  EXPECT_TRUE(toasted("请输入验证码"));

  type("Input_info", "000000");
  panel().phoneCodeOneKeyLogin();
  ASSERT_TRUE(settleUntil([&] { return toasted("验证码错误"); }));
  EXPECT_TRUE(panel().dianji);
  EXPECT_EQ(stored("openid"), "");

  type("Input_info", "123456");
  panel().phoneCodeOneKeyLogin();
  EXPECT_FALSE(panel().dianji);
  panel().phoneCodeOneKeyLogin();
  ASSERT_TRUE(settleUntil([&] { return !stored("openid").empty(); }));
  // One request for 000000 and one for 123456; the second press made while the latter was pending
  // adds none.
  EXPECT_EQ(requests("/game/game/updataByMobileCode"), 2u);
  EXPECT_EQ(query, "mobile=13912345678&code=123456");
  // The parameters are sent twice, in the address and as the body, and the two must agree.
  EXPECT_EQ(body, query);
  EXPECT_EQ(stored("u_id"), "11");
  // A phone sign-in stores the openid as the name, not the record's nickname "x". That is why the
  // toasts below are searched for the end of the openid.
  EXPECT_EQ(stored("u_name"), "phone-openid-1234");
  EXPECT_TRUE(panel().dianji);
  EXPECT_TRUE(toasted("登录成功，欢迎"));
  EXPECT_FALSE(log_->contains("13912345678"));
  // At most the openid's last four characters reach the log, and none reaches a toast.
  EXPECT_FALSE(log_->contains("-1234"));
  EXPECT_TRUE(log_->contains("****1234"));
  for (auto& c : host_->calls())
    if (c.method == "showAndroidToast") {
      // "1234" also occurs inside the phone number and the typed code, so this rules out toasts
      // that show either of them in full.
      EXPECT_EQ(c.args.at(0).find("1234"), std::string::npos) << c.args.at(0);
    }
}

// Both settings buttons must drop the signed-in child's identity and lessons. The record is given
// values that differ from the defaults first, so a button that left it alone would be noticed.
TEST_F(LoginTest, SettingsLoginButtonLeavesTheDefaultRecord) {
  bootApp();
  auto* buttons = world().createObject("buttons")->addComponent<loginBtn>();
  world().store().setString("openid", "oid-7");
  world().store().setString("u_id", "7");
  world().store().setString("backMusiAutoPlay", "false");
  auto& record = *PlayNum::instance;
  record.alreadyPlayscName = "01a02o";
  record.canNnm = 5;

  buttons->wxLogin();
  EXPECT_EQ(stored("openid"), "");
  EXPECT_EQ(stored("u_id"), "");
  // Asks whether the key exists, since getString could not tell a removed setting from an empty
  // one.
  EXPECT_FALSE(world().store().has("backMusiAutoPlay"));
  EXPECT_EQ(record.alreadyPlayscName, "");
  EXPECT_EQ(record.canNnm, 2);
  EXPECT_TRUE(find("login_weixin/Panel")->activeSelf());

  // Puts a lesson and an id back, so that logout has something to clear after wxLogin has already
  // emptied both.
  record.alreadyPlayscName = "01a";
  world().store().setString("u_id", "7");
  buttons->logout();
  EXPECT_EQ(record.alreadyPlayscName, "");
  EXPECT_EQ(stored("u_id"), "");
  EXPECT_TRUE(log_->contains("load nameWelcome"));
}

}  // namespace pinyin::test
