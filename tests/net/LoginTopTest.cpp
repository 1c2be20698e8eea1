// The leaderboard window: rows from the server in its order, nothing when signed out.
#include "net/LoginFixture.h"
#include "net/top.h"

namespace pinyin::test {

// Tests the window on a small hand-made tree first, and in the last test inside the app's own
// settings centre.
class LoginTopTest : public LoginFixture {
 protected:
  // A window shaped as the settings centre holds it: "top" beside the dimming layer "hei".
  top* openWindow() {
    // The whole tree is built before top is added, so the button, list and dimming layer are in
    // place when the component starts in the step that follows.
    auto* centre = world().createObject("centre");
    auto* window = world().createObject("top", centre);
    world().createObject("hei", centre);
    world().createObject("Button_close", window)->addComponent<engine::Button>();
    auto* list = world().createObject("list", window);
    auto* viewport = world().createObject("Viewport", list);
    world().createObject("Content", viewport);
    auto* t = window->addComponent<top>();
    step(1);
    return t;
  }
  // Goes by position under Content, so row 0 is the first record the server sent.
  std::string rowText(size_t row, const char* part) {
    auto* content = find("centre/top/list/Viewport/Content");
    return content->child(row)->find(part)->getComponent<engine::Text>()->text;
  }
};

// No openid is stored, and that alone is what signed out means to this window.
TEST_F(LoginTopTest, SignedOutSendsNoRequest) {
  bootApp();
  openWindow();
  ASSERT_TRUE(settle());  // nothing the window might have sent is still on its way
  EXPECT_EQ(requests("/game/user/getUserByJifen"), 0u);
  EXPECT_EQ(find("centre/top/list/Viewport/Content")->childCount(), 0u);
}

// The second and third children both have 5 stars, so a window that sorted for itself could swap
// them. Serial numbers come from the position, giving 1, 2, 3 despite the tie.
TEST_F(LoginTopTest, RowsKeepTheServerOrder) {
  std::vector<std::string> pictures;
  server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/game/user/getUserByJifen")
      return {200, "[" + std::string(R"({"nickname":"甲","star":9,"url":")") + server.base() + R"(/a.png"},)" +
                       R"({"nickname":"乙","star":5,"url":")" + server.base() + R"(/b.png"},)" +
                       R"({"nickname":"丙","star":5,"url":""}])"};
    // Noted before the 404 is returned: the test needs to know that the picture was asked for, not
    // that it arrived.
    if (r.path == "/a.png" || r.path == "/b.png") pictures.push_back(r.path);
    return {404, ""};
  });
  world().store().setString("openid", "oid 7");
  bootApp();
  openWindow();
  auto* content = find("centre/top/list/Viewport/Content");
  // Three rows but two pictures, because the third record has an empty url and must not cause a
  // request.
  ASSERT_TRUE(settleUntil([&] { return content->childCount() == 3 && pictures.size() == 2; }));
  const char* names[] = {"甲", "乙", "丙"};
  const char* stars[] = {"9", "5", "5"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rowText(i, "Serial"), std::to_string(i + 1));
    EXPECT_EQ(rowText(i, "name"), names[i]);
    EXPECT_EQ(rowText(i, "score"), stars[i]);
  }
  // Rows stack downwards.
  EXPECT_GT(content->child(0)->transform().anchoredPosition().y, content->child(1)->transform().anchoredPosition().y);
  for (auto& r : server.requests()) {
    if (r.path == "/game/user/getUserByJifen") {
      // The stored openid contains a space, which has to be escaped as %20 in the address.
      EXPECT_EQ(r.query, "openid=oid%207");
    }
  }

  // Closing hides the dimming layer as well as the window; if "hei" stayed, it would go on
  // covering the screen behind.
  find("centre/top")->getComponent<top>()->closeTop();
  EXPECT_FALSE(find("centre/top")->activeSelf());
  EXPECT_FALSE(find("centre/hei")->activeSelf());
}

// One body is an object instead of an array, one is an array whose record lacks url, and one is
// not JSON. The middle case shows that an incomplete record is dropped rather than shown half
// filled.
TEST_F(LoginTopTest, BodyThatIsNotAnArrayLeavesTheListEmpty) {
  size_t asked = 0;
  for (const char* body : {R"({"nickname":"甲"})", R"([{"nickname":"甲","star":1}])", "oops"}) {
    ++asked;
    server.onRequest([body](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path == "/game/user/getUserByJifen") return {200, body};
      return {404, ""};
    });
    world().store().setString("openid", "oid");
    bootApp();
    openWindow();
    // The server outlives the restart between rounds, so its count runs on: 1, 2, then 3. Waiting
    // for it proves that the window really asked, since a list that was never requested would be
    // empty too.
    ASSERT_TRUE(settleUntil([&] { return server.count("/game/user/getUserByJifen") == asked; })) << body;
    ASSERT_TRUE(settle()) << body;  // the reply is taken
    EXPECT_EQ(find("centre/top/list/Viewport/Content")->childCount(), 0u) << body;
    TearDown();
    SetUp();
  }
}

TEST_F(LoginTopTest, SettingsCentreWindowFillsItsList) {
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/game/user/getUserByJifen") return {200, R"([{"nickname":"甲","star":2,"url":""}])"};
    return {404, ""};
  });
  world().store().setString("openid", "oid");
  bootApp();
  // The panel is shown before the window inside it, as an object under a hidden parent is not
  // active in the scene.
  find("setting/Panel")->setActive(true);
  find("setting/Panel/top")->setActive(true);
  auto* content = find("setting/Panel/top/box/list/Viewport/Content");
  // Checked here because the wait below uses the pointer on every turn.
  ASSERT_NE(content, nullptr);
  ASSERT_TRUE(settleUntil([&] { return content->childCount() == 1; }));
  EXPECT_EQ(content->child(0)->find("name")->getComponent<engine::Text>()->text, "甲");
  find("setting/Panel/top/box/Button_close")->getComponent<engine::Button>()->click();
  EXPECT_FALSE(find("setting/Panel/top")->activeSelf());
  EXPECT_FALSE(find("setting/Panel/hei")->activeSelf());
}

}  // namespace pinyin::test
