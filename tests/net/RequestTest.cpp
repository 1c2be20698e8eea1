// The request component, the endpoint catalogue, user records and picture download.
#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "net/ServerApi.h"
#include "net/UserRecord.h"
#include "net/httpRequest.h"
#include "net/utils.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

// Boots the app for each test, since the request component and utils are reached through the
// running world.
class RequestTest : public AppFixture {
 protected:
  void configure(AppOptions& o) override { o.server = server.base(); }
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
  }
  TestServer server;
};

// The callback gets a success flag and one text, which is the body on success and the error
// otherwise. An empty body with status 200 is still a success, so callers must go by the flag and
// not by whether there is text.
TEST_F(RequestTest, SuccessIsAnEmptyErrorText) {
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/ok-empty") return {200, ""};
    // Sends the request's body and content type back, so one comparison checks both what Post sent
    // and the type it uses by default.
    if (r.path == "/echo") return {200, r.body + "|" + r.contentType};
    if (r.path == "/e404") return {404, R"({"id":1})"};
    return {500, R"({"id":1})"};
  });
  struct Case {
    std::string path;
    bool post;
    bool success;
    std::string text;
  } cases[] = {{"/ok-empty", false, true, ""},
               {"/echo", true, true, "数据|application/json;charset=utf-8"},
               {"/e404", false, false, ""},
               {"/e500", false, false, ""}};
  for (auto& c : cases) {
    bool done = false, ok = false;
    std::string text;
    // Holds references to this round's variables, so the round has to wait for the reply before
    // they go out of scope.
    auto cb = [&](bool s, const std::string& t) {
      done = true;
      ok = s;
      text = t;
    };
    if (c.post)
      httpRequest::Instance().Post(server.base() + c.path, "数据", cb);
    else
      httpRequest::Instance().Get(server.base() + c.path, cb);
    ASSERT_TRUE(settleUntil([&] { return done; })) << c.path;
    EXPECT_EQ(ok, c.success) << c.path;
    if (c.success)
      EXPECT_EQ(text, c.text) << c.path;
    else
      EXPECT_FALSE(text.empty()) << c.path;  // the error text
  }
}

// The component lives on an object in the active scene and goes away with it. Instance must then
// make another in the new scene; a reference kept across a scene change would point at a destroyed
// component.
TEST_F(RequestTest, InstanceIsMadeAgainAfterASceneChange) {
  httpRequest* first = &httpRequest::Instance();
  EXPECT_EQ(first->object().name(), "HttpRestful");
  EXPECT_EQ(&httpRequest::Instance(), first);
  world().loadScene("pinyin_map");
  step(2);
  // Its address is not compared with the first one, as freed memory may be used again for the new
  // component.
  httpRequest* second = &httpRequest::Instance();
  EXPECT_EQ(second->object().name(), "HttpRestful");
  EXPECT_EQ(second->object().scene(), world().activeScene());
}

TEST(ServerApiTest, CataloguePathsAndEncoding) {
  // The server address is shared static state: it is set before the table is built, because the
  // functions read it when called, and reset at the end so that later tests don't inherit it.
  GLOBAL_CONST::reset();
  GLOBAL_CONST::SERVER_PATH = "https://api.example";
  struct Case {
    std::string got, expected;
  } cases[] = {
      {api::mpAuth("071aBc-_.~"), "https://api.example/mp/auth?code=071aBc-_.~"},
      {api::mpAuth("a b&c=d"), "https://api.example/mp/auth?code=a%20b%26c%3Dd"},
      {api::getUserByOpenid("oid+/"), "https://api.example/game/user/getUserByOpenid?openid=oid%2B%2F"},
      {api::getUserByJifen("x"), "https://api.example/game/user/getUserByJifen?openid=x"},
      {api::getNewCodeByMobile("13912345678", 2),
       "https://api.example/game/game/getNewCodeByMobile?mobile=13912345678&userType=2"},
      {api::updataByMobileCode("13912345678", "123456"),
       "https://api.example/game/game/updataByMobileCode?mobile=13912345678&code=123456"},
      {api::insertUser(), "https://api.example/game/user/insertUser"},
      {api::insertGameUserProgress(), "https://api.example/game/Progress/insertGameUserProgress"},
      {api::getGaUserProgressByOpenid("中"),
       "https://api.example/game/Progress/GetGaUserProgressByOpenid?openid=%E4%B8%AD"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
  GLOBAL_CONST::reset();
}

// The server sends a user either as an array of one or as a bare object, and both must give the
// same record. Numbers become text, so id 7 reads as "7". Empty text, broken JSON and a record
// with only an id give no record at all.
TEST(UserRecordTest, ArrayOfOneAndBareObjectReadAlike) {
  auto a = readUserRecord(R"([{"id":7,"openid":"o","nickname":"小[明]","url":"http://x/a.png","star":3}])");
  auto b = readUserRecord(R"({"id":7,"openid":"o","nickname":"小明","url":"http://x/a.png","star":3})");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, "7");
  EXPECT_EQ(a->nickname, "小明");  // brackets inside the name are lost
  EXPECT_EQ(a->openid, b->openid);
  EXPECT_EQ(a->star, "3");
  EXPECT_FALSE(readUserRecord(""));
  EXPECT_FALSE(readUserRecord(R"({"id":7})"));
  EXPECT_FALSE(readUserRecord("not json"));
}

TEST_F(RequestTest, DownSpriteShowsThePictureOrLeavesTheImage) {
  engine::PixelImage img;
  img.width = 4;
  img.height = 3;
  // Four bytes per pixel, 48 in all, each set to 200.
  img.rgba.assign(4 * 3 * 4, 200);
  std::vector<uint8_t> png;
  ASSERT_TRUE(engine::encodePng(img, png));
  // Built from the byte range, so zero bytes inside the picture don't end the text early.
  std::string pngText(png.begin(), png.end());
  server.onRequest([pngText](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/a.png") return {200, pngText, "image/png"};
    if (r.path == "/bad.png") return {200, "not a picture", "image/png"};
    return {404, "", "text/plain"};
  });
  auto* u = utils::instance.get();
  ASSERT_NE(u, nullptr);
  auto* obj = world().createObject("avatar");
  auto* image = obj->addComponent<engine::Image>();
  auto original = std::make_shared<engine::Sprite>();
  std::string otherName = server.base();
  // Both names are nine characters long and reach the same server. The picture would load if asked
  // for, so an unchanged image shows that the host was refused and not that the connection failed.
  otherName.replace(otherName.find("127.0.0.1"), 9, "localhost");
  struct Case {
    std::string url;
    bool changes;
  } cases[] = {{"", false},
               {"file:///etc/passwd", false},
               // The same server under another name: not one of the app's hosts.
               {otherName + "/a.png", false},
               {server.base() + "@" + otherName.substr(7) + "/a.png", false},
               {server.base() + "/missing.png", false},
               {server.base() + "/bad.png", false},
               {server.base() + "/a.png", true}};
  for (auto& c : cases) {
    image->sprite = original;
    u->starDownLoadIamge(c.url, obj);
    ASSERT_TRUE(settle()) << c.url;  // the picture's reply is taken
    if (c.changes) {
      ASSERT_NE(image->sprite, original) << c.url;
      EXPECT_EQ(image->sprite->rect.width, 4);
      // The pivot is at the middle of the picture, whatever its size.
      EXPECT_EQ(image->sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    } else {
      EXPECT_EQ(image->sprite, original) << c.url;
    }
  }
}

}  // namespace pinyin::test
