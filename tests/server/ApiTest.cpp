// The server's endpoints over loopback, with the reply forms the app's readers rely on.
#include <gtest/gtest.h>

#include <regex>

#include "AppReader.h"
#include "Support.h"

namespace pinyin::server::test {
namespace {

using nlohmann::json;

// Eight entries of key&value joined by "_", in the form the app uploads. The first lists the
// lessons 01a and 02o, which is why the tests expect star 2 for it. It holds no comma, since the
// app cuts the download at commas, and it has non-ASCII text that must come back unchanged.
const std::string kProgress =
    "alreadyPlayscName&01a02o_canNnm&2_CuowuNum&1_CuowuZi&|大_isalreadyPlayscName&True_"
    "iscanNnm&True_PlayeDay&2024年3月5日_PlayNnm&0";

// A missing reply or an unexpected status is recorded as a failure without stopping the test, and
// the body is returned whatever the status. With no reply the result is empty, which json::parse
// in a caller would then throw on.
std::string get(TestServer &server, const std::string &path, int expectStatus = 200) {
  auto res = server.client().Get(path);
  if (!res) {
    ADD_FAILURE() << "no reply for " << path;
    return {};
  }
  EXPECT_EQ(res->status, expectStatus) << path << ": " << res->body;
  return res->body;
}

// Works as get does, but the content type is the caller's choice, because the phone sign-in posts
// application/text while the other uploads are JSON.
std::string post(TestServer &server, const std::string &path, const std::string &body, const std::string &type,
                 int expectStatus = 200) {
  auto res = server.client().Post(path, body, type);
  if (!res) {
    ADD_FAILURE() << "no reply for " << path;
    return {};
  }
  EXPECT_EQ(res->status, expectStatus) << path << ": " << res->body;
  return res->body;
}

// Signs a development WeChat account in the way the desktop host and the app do.
json wechatSignIn(TestServer &server, const std::string &account) {
  // Codes work once, so each call fetches its own and the function can be called again for the
  // same account. The account goes into the query unescaped and must need no URL encoding.
  std::string code = get(server, "/dev/wxcode?account=" + account);
  return appReadsUser(get(server, "/mp/auth?code=" + code));
}

// The body is built without escaping, so a quote or control character in the progress must already
// be written as a JSON escape. Pass 404 for an openid the server does not know.
void upload(TestServer &server, const std::string &openid, const std::string &progress, int expectStatus = 200) {
  post(server, "/game/Progress/insertGameUserProgress", appUploadBody(openid, progress), "application/json",
       expectStatus);
}

std::string phoneLogin(TestServer &server, const std::string &mobile, const std::string &code) {
  // The same text is sent as query and as body. A refused code is still status 200, so callers
  // tell failure by the empty string returned here.
  std::string query = "mobile=" + mobile + "&code=" + code;
  return post(server, "/game/game/updataByMobileCode?" + query, query, "application/text");
}

TEST(ServerApi, WeChatSignInGivesOneUserRecordInAnArray) {
  TestServer server;
  std::string code = get(server, "/dev/wxcode?account=alice");
  ASSERT_FALSE(code.empty());
  std::string reply = get(server, "/mp/auth?code=" + code);
  // The array form is checked on the raw reply, because appReadsUser deletes the brackets and
  // would accept a bare object just as well.
  json parsed = json::parse(reply);
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(parsed.size(), 1u);
  json user = appReadsUser(reply);
  EXPECT_EQ(user["nickname"], "alice");
  EXPECT_EQ(user["openid"], "dev-wx-alice");
  EXPECT_EQ(user["url"], server.base() + "/pages/avatar.png");
  EXPECT_EQ(user["star"], 0);
  EXPECT_TRUE(user["id"].is_number_integer());

  // A code is good once; a new code for the same account finds the same user.
  get(server, "/mp/auth?code=" + code, 401);
  get(server, "/mp/auth?code=deadbeef", 401);
  // Comparing ids shows that signing in again finds the stored user, and that a second account
  // gets a record of its own.
  EXPECT_EQ(wechatSignIn(server, "alice")["id"], user["id"]);
  EXPECT_NE(wechatSignIn(server, "bob")["id"], user["id"]);

  // The profile reads element 0 of getUserByOpenid.
  json profile = json::parse(get(server, "/game/user/getUserByOpenid?openid=dev-wx-alice"));
  ASSERT_TRUE(profile.is_array());
  ASSERT_EQ(profile.size(), 1u);
  // The whole record is compared, so sign-in and profile must agree in every member, not just in
  // the openid.
  EXPECT_EQ(profile[0], user);
  get(server, "/game/user/getUserByOpenid?openid=nobody", 404);
}

TEST(ServerApi, DevCodesExpireAfterFiveMinutes) {
  TestServer server;
  std::string code = get(server, "/dev/wxcode?account=alice");
  // The server's clock is moved by hand, so nothing sleeps. At an age of exactly 300 seconds the
  // code is already refused.
  server.clock().advance(300);
  get(server, "/mp/auth?code=" + code, 401);
}

TEST(ServerApi, HuaweiRegistrationThenProfile) {
  TestServer server;
  // The reply is openid, name and avatar url joined by commas. The size is asserted first because
  // the lines after it index all three parts.
  auto identity = splitAt(get(server, "/dev/hwidentity?account=carol"), ',');
  ASSERT_EQ(identity.size(), 3u);
  EXPECT_EQ(identity[1], "carol");
  post(server, "/game/user/insertUser", appInsertUserBody(identity[0], identity[1], identity[2]), "application/json");
  json user = appReadsUser(get(server, "/game/user/getUserByOpenid?openid=" + identity[0]));
  EXPECT_EQ(user["openid"], identity[0]);
  EXPECT_EQ(user["nickname"], "carol");
  EXPECT_EQ(user["url"], identity[2]);

  // Signing in again with a new name keeps the user and takes the name; an empty url is fine.
  post(server, "/game/user/insertUser", appInsertUserBody(identity[0], "Carol [C]", ""), "application/json");
  json again = appReadsUser(get(server, "/game/user/getUserByOpenid?openid=" + identity[0]));
  // The same id shows that the second registration updated the record instead of adding another
  // user.
  EXPECT_EQ(again["id"], user["id"]);
  EXPECT_EQ(again["nickname"], "Carol C");  // the app's bracket deletion, not the server's
  EXPECT_EQ(again["url"], "");

  // A registration cannot rename a WeChat user.
  wechatSignIn(server, "alice");
  // The server answers 200 here although it leaves the name alone, so only reading the user back
  // shows that the rename had no effect.
  post(server, "/game/user/insertUser", appInsertUserBody("dev-wx-alice", "mallory", ""), "application/json");
  EXPECT_EQ(appReadsUser(get(server, "/game/user/getUserByOpenid?openid=dev-wx-alice"))["nickname"], "alice");
}

TEST(ServerApi, ProgressUploadAndDownload) {
  TestServer server;
  std::string openid = wechatSignIn(server, "alice")["openid"];

  // No record yet: an empty body, not an error.
  EXPECT_EQ(get(server, "/game/Progress/GetGaUserProgressByOpenid?openid=" + openid), "");

  upload(server, openid, kProgress);
  // A query parameter the server does not use must not disturb the lookup.
  std::string reply = get(server, "/game/Progress/GetGaUserProgressByOpenid?openid=" + openid + "&extra=ignored");
  auto user = json::parse(get(server, "/game/user/getUserByOpenid?openid=" + openid))[0];
  // The text is compared byte for byte because the app does not parse it as JSON. A blank after a
  // comma would become part of the key and hide "progress". The reader also cuts the value's first
  // and last character, so another member must follow: were progress last, the closing brace would
  // be cut and the quote would stay.
  EXPECT_EQ(reply, "{\"id\":" + user["id"].dump() + ",\"progress\":\"" + kProgress + "\",\"star\":2}");

  auto entries = appReadsProgress(reply);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->size(), 8u);
  EXPECT_EQ(entries->at("alreadyPlayscName"), "01a02o");
  EXPECT_EQ(entries->at("PlayeDay"), "2024年3月5日");
  EXPECT_EQ(entries->at("CuowuZi"), "|大");
  EXPECT_EQ(user["star"], 2);

  // The last upload wins.
  upload(server, openid, "alreadyPlayscName&01a_canNnm&3");
  entries = appReadsProgress(get(server, "/game/Progress/GetGaUserProgressByOpenid?openid=" + openid));
  ASSERT_TRUE(entries);
  // Comparing the whole map shows that an upload replaces the record and does not merge: entries
  // of the first upload such as CuowuZi are gone.
  EXPECT_EQ(*entries, (std::map<std::string, std::string>{{"alreadyPlayscName", "01a"}, {"canNnm", "3"}}));

  // Nobody by that openid: nothing is stored and the download is an error.
  upload(server, "stranger", kProgress, 404);
  get(server, "/game/Progress/GetGaUserProgressByOpenid?openid=stranger", 404);
}

TEST(ServerApi, LeaderboardRanksByLessonsPlayedAndHidesOpenids) {
  TestServer server;
  struct Player {
    std::string account;
    std::string played;
  };
  // Each player tests one counting rule: "null" counts as no lessons, 01a02o01a counts as 2
  // because a repeated lesson counts once, and an empty string here means the player never
  // uploads.
  const std::vector<Player> players = {
      {"one", "01a"}, {"none", "null"}, {"three", "01a02o03e"}, {"twice", "01a02o01a"}, {"fresh", ""}};
  std::string someone;
  for (const Player &p : players) {
    // After the loop this holds the last player's openid. The leaderboard request needs one that
    // the server knows, as the 404 for a stranger shows.
    someone = wechatSignIn(server, p.account)["openid"];
    if (!p.played.empty()) upload(server, someone, "alreadyPlayscName&" + p.played + "_canNnm&2");
  }
  json rows = json::parse(get(server, "/game/user/getUserByJifen?openid=" + someone));
  ASSERT_TRUE(rows.is_array());
  std::vector<std::pair<std::string, int>> ranked;
  for (const json &row : rows) {
    EXPECT_EQ(row.size(), 3u) << row.dump();  // url, nickname, star and nothing else
    EXPECT_TRUE(row.contains("url"));
    ranked.emplace_back(row["nickname"], row["star"]);
  }
  // The order is part of the check: stars descend, and the two players with 0 are expected in the
  // order they signed in.
  EXPECT_EQ(ranked, (std::vector<std::pair<std::string, int>>{
                        {"three", 3}, {"twice", 2}, {"one", 1}, {"none", 0}, {"fresh", 0}}));
  get(server, "/game/user/getUserByJifen?openid=stranger", 404);
}

TEST(ServerApi, PhoneSignIn) {
  TestServer server;
  const std::string mobile = "13912345678";
  get(server, "/game/game/getNewCodeByMobile?mobile=" + mobile + "&userType=2");
  // This server has a fixed code, 123456, so the test can sign in without reading the code out of
  // the log.
  EXPECT_TRUE(server.log().contains("dev text message to " + mobile + ": code 123456"));

  EXPECT_EQ(phoneLogin(server, mobile, "654321"), "");  // wrong code: 200, empty body
  json user = json::parse(phoneLogin(server, mobile, "123456"));
  ASSERT_TRUE(user.is_object());
  EXPECT_TRUE(user["id"].is_number_integer());
  // regex_match must cover the whole string, so the openid is exactly 32 lower-case hex digits and
  // cannot contain the phone number in its plain form.
  EXPECT_TRUE(std::regex_match(user["openid"].get<std::string>(), std::regex("[0-9a-f]{32}"))) << user;
  // The middle four digits are masked: 13912345678 becomes 139****5678.
  EXPECT_EQ(user["nickname"], "139****5678");
  EXPECT_EQ(phoneLogin(server, mobile, "123456"), "");  // used up

  // The same number later is the same user; another number is another.
  server.clock().advance(60);
  get(server, "/game/game/getNewCodeByMobile?mobile=" + mobile + "&userType=2");
  // The clock was moved 60 seconds first because a number may ask for a code only once a minute.
  EXPECT_EQ(json::parse(phoneLogin(server, mobile, "123456"))["openid"], user["openid"]);
  get(server, "/game/game/getNewCodeByMobile?mobile=13800000000&userType=2");
  EXPECT_NE(json::parse(phoneLogin(server, "13800000000", "123456"))["openid"], user["openid"]);

  // The code may also come in the body alone.
  server.clock().advance(60);
  get(server, "/game/game/getNewCodeByMobile?mobile=" + mobile);
  // The path has no query here, unlike in phoneLogin, so the number and code can only be read from
  // the body.
  EXPECT_EQ(json::parse(post(server, "/game/game/updataByMobileCode", "mobile=" + mobile + "&code=123456",
                             "application/text"))["openid"],
            user["openid"]);
}

TEST(ServerApi, PhoneCodesAreRandomWithoutAFixedCode) {
  // Without a fixed code the server makes its own, and the test has to take it from the logged
  // text message.
  TestServer server(ServerSetup{.devCode = std::nullopt});
  const std::string mobile = "13912345678";
  get(server, "/game/game/getNewCodeByMobile?mobile=" + mobile);
  std::smatch found;
  std::string line;
  // Later matches overwrite earlier ones, so the newest message is kept. With no match the line
  // stays empty and the assertion below fails.
  for (const auto &l : server.log().lines())
    if (l.find("dev text message") != std::string::npos) line = l;
  // The match results point into this string, so it must stay unchanged until found[1] has been
  // used.
  ASSERT_TRUE(std::regex_search(line, found, std::regex("code ([0-9]{6})$"))) << line;
  EXPECT_NE(phoneLogin(server, mobile, found[1]), "");
}

TEST(ServerApi, PhoneCodeLimits) {
  TestServer server;
  const std::string mobile = "13912345678";
  const std::string ask = "/game/game/getNewCodeByMobile?mobile=" + mobile;

  // One request per number per minute.
  get(server, ask);
  // At 59 seconds the request is refused and one second later it is accepted. The refused request
  // therefore does not restart the minute.
  server.clock().advance(59);
  get(server, ask, 429);
  get(server, "/game/game/getNewCodeByMobile?mobile=13800000000");  // other numbers are not held up
  server.clock().advance(1);
  get(server, ask);

  // Valid for five minutes.
  server.clock().advance(299);
  // A code is good at 299 seconds and void at 300, the same limit as for the development WeChat
  // codes.
  EXPECT_NE(phoneLogin(server, mobile, "123456"), "");
  get(server, ask);
  server.clock().advance(300);
  EXPECT_EQ(phoneLogin(server, mobile, "123456"), "");

  // Five wrong tries make the code void; a new code starts afresh.
  get(server, ask);
  // These tries are 000000 to 000004, none of which is the fixed code. After the fifth, even the
  // right code is refused.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(phoneLogin(server, mobile, "00000" + std::to_string(i)), "");
  EXPECT_EQ(phoneLogin(server, mobile, "123456"), "");
  server.clock().advance(60);
  get(server, ask);
  // Four wrong tries leave the new code valid, which shows both the exact limit and that the count
  // began again.
  for (int i = 0; i < 4; ++i) phoneLogin(server, mobile, "00000" + std::to_string(i));
  EXPECT_NE(phoneLogin(server, mobile, "123456"), "");
}

TEST(ServerApi, BadInputGetsA4xxAndChangesNothing) {
  TestServer server;
  std::string openid = wechatSignIn(server, "alice")["openid"];
  upload(server, openid, kProgress);
  const std::string before = get(server, "/game/Progress/GetGaUserProgressByOpenid?openid=" + openid);
  // The leaderboard also lists users without progress, so a user created by a refused registration
  // would show up as an extra row.
  const std::string usersBefore = get(server, "/game/user/getUserByJifen?openid=" + openid);

  const std::string json_ = "application/json";
  const std::string progressPath = "/game/Progress/insertGameUserProgress";
  // This alone fills the body limit, so the JSON around it takes the upload over. Its run of x
  // also serves as the marker looked for in the log below.
  const std::string huge(kMaxBodyBytes, 'x');
  struct Case {
    const char *what;
    std::string method, path, body;
    int status;
  };
  const std::vector<Case> cases = {
      {"malformed JSON", "POST", progressPath, " {\"openid\":\"" + openid + "\",", 400},
      {"JSON that is not an object", "POST", progressPath, "[1,2]", 400},
      {"progress missing", "POST", progressPath, "{\"openid\":\"" + openid + "\"}", 400},
      {"progress not a string", "POST", progressPath, "{\"openid\":\"" + openid + "\",\"progress\":5}", 400},
      {"empty progress", "POST", progressPath, appUploadBody(openid, ""), 400},
      {"comma in progress", "POST", progressPath, appUploadBody(openid, "alreadyPlayscName&01a,02o"), 400},
      {"quote in progress", "POST", progressPath, appUploadBody(openid, "CuowuZi&\\\"x"), 400},
      {"entry without &", "POST", progressPath, appUploadBody(openid, "alreadyPlayscName&01a_canNnm"), 400},
      {"repeated key", "POST", progressPath, appUploadBody(openid, "canNnm&1_canNnm&2"), 400},
      {"body over 64 KiB", "POST", progressPath, appUploadBody(openid, "CuowuZi&" + huge), 413},
      {"empty openid", "POST", progressPath, appUploadBody("", kProgress), 400},
      {"openid too long", "POST", progressPath, appUploadBody(std::string(129, 'a'), kProgress), 400},
      {"openid with a control character", "POST", progressPath, appUploadBody("ab\\u0001", kProgress), 400},
      {"openid with a blank", "POST", progressPath, appUploadBody("a b", kProgress), 400},
      {"download without openid", "GET", "/game/Progress/GetGaUserProgressByOpenid", "", 400},
      {"download with empty openid", "GET", "/game/Progress/GetGaUserProgressByOpenid?openid=", "", 400},
      {"download with long openid", "GET", "/game/Progress/GetGaUserProgressByOpenid?openid=" + std::string(200, 'a'),
       "", 400},
      {"profile with a control character", "GET", "/game/user/getUserByOpenid?openid=a%07b", "", 400},
      {"leaderboard without openid", "GET", "/game/user/getUserByJifen", "", 400},
      {"registration malformed", "POST", "/game/user/insertUser", "{", 400},
      {"registration nickname not a string", "POST", "/game/user/insertUser", "{\"openid\":\"x\",\"nickname\":1}", 400},
      {"registration bad avatar", "POST", "/game/user/insertUser", appInsertUserBody("x", "x", "javascript:1"), 400},
      {"registration avatar off the resource host", "POST", "/game/user/insertUser",
       appInsertUserBody("x", "x", "http://tracker.example/p.png"), 400},
      {"registration avatar on a look-alike host", "POST", "/game/user/insertUser",
       appInsertUserBody("x", "x", server.base() + ".example/p.png"), 400},
      {"registration empty openid", "POST", "/game/user/insertUser", appInsertUserBody("", "x", ""), 400},
      {"code for a short number", "GET", "/game/game/getNewCodeByMobile?mobile=1391234567", "", 400},
      {"code for letters", "GET", "/game/game/getNewCodeByMobile?mobile=1391234567a", "", 400},
      {"code with a bad userType", "GET", "/game/game/getNewCodeByMobile?mobile=13912345678&userType=7", "", 400},
      {"sign-in with a bad number", "POST", "/game/game/updataByMobileCode?mobile=12&code=123456", "", 400},
      {"sign-in without a code", "POST", "/game/game/updataByMobileCode?mobile=13912345678", "", 400},
      {"wechat without a code", "GET", "/mp/auth?code=", "", 400},
      {"dev code for a bad account name", "GET", "/dev/wxcode?account=a%20b", "", 400},
  };
  for (const Case &c : cases) {
    // Each case has its own client, so a connection closed after one error cannot affect the next
    // case.
    auto client = server.client();
    auto res = c.method == "GET" ? client.Get(c.path) : client.Post(c.path, c.body, json_);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    // With exceptions turned off, a body that is not JSON gives a discarded value. It contains no
    // "error", so the case fails by name instead of throwing.
    EXPECT_TRUE(json::parse(res->body, nullptr, false).contains("error")) << c.what << ": " << res->body;
  }
  EXPECT_EQ(get(server, "/game/Progress/GetGaUserProgressByOpenid?openid=" + openid), before);
  EXPECT_EQ(get(server, "/game/user/getUserByJifen?openid=" + openid), usersBefore);

  // Each error is one log line naming the request, without its query or body.
  int errors = 0;
  for (const auto &line : server.log().lines()) {
    if (line.find(" error ") == std::string::npos) continue;
    ++errors;
    EXPECT_EQ(line.find('?'), std::string::npos) << line;
    EXPECT_EQ(line.find(openid), std::string::npos) << line;
    EXPECT_EQ(line.find("xxxx"), std::string::npos) << line;
  }
  // The requests before and after the table all succeed, so the log must hold exactly one error
  // line for each case.
  EXPECT_EQ(errors, static_cast<int>(cases.size()));
}

TEST(ServerApi, DevelopmentPathsFailWithoutDevMode) {
  // Development paths are then unknown and give 404, while the WeChat and text message endpoints
  // still exist but answer 503.
  TestServer server(ServerSetup{.dev = false, .devCode = std::nullopt});
  get(server, "/dev/wxcode?account=alice", 404);
  get(server, "/dev/hwidentity?account=alice", 404);
  get(server, "/mp/auth?code=abc", 503);
  get(server, "/game/game/getNewCodeByMobile?mobile=13912345678", 503);
  // No code was ever issued for this number, and the answer is the same empty 200 as for a wrong
  // code.
  EXPECT_EQ(phoneLogin(server, "13912345678", "123456"), "");
}

TEST(ServerApi, UnknownPathsAndMethods) {
  TestServer server;
  get(server, "/game/nothing", 404);
  // A known path with the wrong method is answered like an unknown path, with 404 and not 405.
  post(server, "/game/user/getUserByOpenid?openid=x", "", "application/json", 404);
}

}  // namespace
}  // namespace pinyin::server::test
