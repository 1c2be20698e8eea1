// The leaderboard window of the real settings centre: rows scroll inside the box, a guest is
// asked to sign in.
#include "engine/ui/ScrollView.h"
#include "settings/SettingFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

namespace {
constexpr const char* kWindow = "setting/Panel/top";
constexpr const char* kList = "setting/Panel/top/box/list";
constexpr const char* kContent = "setting/Panel/top/box/list/Viewport/Content";
}  // namespace

class LeaderboardTest : public SettingFixture {
 protected:
  void configure(AppOptions& o) override { o.server = server.base(); }
  void SetUp() override {
    SettingFixture::SetUp();
    server.onRequest([this](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path != "/game/user/getUserByJifen") return {404, ""};
      std::string body = "[";
      for (int i = 0; i < rows; ++i)
        body += (i ? "," : "") + std::string(R"({"nickname":"user)") + std::to_string(i) + R"(","star":)" +
                std::to_string(100 - i) + R"(,"url":""})";
      return {200, body + "]"};
    });
  }
  void openWindow() {
    find("setting/Panel")->setActive(true);
    find(kWindow)->setActive(true);
    step(2);
  }
  // Ranks of the rows shown; every one of them must lie inside the list's box.
  std::vector<std::string> shownRanks() {
    engine::Vec3 box[4];
    find(kList)->transform().worldCorners(box);
    std::vector<std::string> ranks;
    for (auto& row : find(kContent)->children()) {
      if (!row->activeSelf()) continue;
      engine::Vec3 c[4];
      row->transform().worldCorners(c);
      EXPECT_TRUE(c[0].x >= box[0].x - 0.5f && c[2].x <= box[2].x + 0.5f && c[0].y >= box[0].y - 0.5f &&
                  c[2].y <= box[2].y + 0.5f)
          << "row " << row->find("Serial")->getComponent<engine::Text>()->text << " outside the box";
      ranks.push_back(row->find("Serial")->getComponent<engine::Text>()->text);
    }
    return ranks;
  }
  // A finger drag on the first row, moving up by dy screen units.
  void dragUp(float dy) {
    auto* row = find(kContent)->child(0);
    auto& events = world().events();
    engine::Vec2 p{640, 400};
    events.pressObject(world(), *row, p);
    for (int i = 1; i <= 10; ++i) {
      events.dragTo(world(), row, {p.x, p.y + dy * i / 10});
      step(1);
    }
    events.releaseObject(world(), row, {p.x, p.y + dy});
    step(1);
  }

  TestServer server;
  int rows = 0;
};

TEST_F(LeaderboardTest, FiftyRowsScrollInsideTheBox) {
  rows = 50;
  start({{"openid", "oid"}});
  openWindow();
  // All 50 rows exist as children, although the check below expects just five of them to be
  // active.
  ASSERT_TRUE(settleUntil([&] { return find(kContent)->childCount() == 50; }));
  ASSERT_NE(find(kList)->getComponent<engine::ScrollView>(), nullptr);
  step(1);
  EXPECT_EQ(shownRanks(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_FALSE(shown("setting/Panel/top/box/signInTip"));
  // Far up: the list stops at its last row.
  dragUp(20000);
  auto ranks = shownRanks();
  ASSERT_FALSE(ranks.empty());
  EXPECT_EQ(ranks.back(), "50");
  // Five ranks ending in 50 mean that the box is still full, so the drag did not pull the list
  // past its end.
  EXPECT_EQ(ranks.size(), 5u);
  dragUp(-20000);
  EXPECT_EQ(shownRanks().front(), "1");
}

TEST_F(LeaderboardTest, GuestIsAskedToSignInAndNothingIsRequested) {
  struct Case {
    const char* name;
    std::string openid;
    bool tip;
    size_t requests;
  } cases[] = {{"guest", "", true, 0}, {"signed in", "oid", false, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    rows = 3;
    // server is a member that TearDown and SetUp do not rebuild, so the difference from this count
    // covers one case alone.
    size_t before = server.count("/game/user/getUserByJifen");
    start({{"openid", c.openid}});
    openWindow();
    // A guest has no reply to wait for, so that case is checked right after the two frames of
    // openWindow.
    if (c.requests) {
      ASSERT_TRUE(settleUntil([&] { return find(kContent)->childCount() == 3; }));
    }
    EXPECT_EQ(shown("setting/Panel/top/box/signInTip"), c.tip);
    if (c.tip) {
      EXPECT_EQ(text("setting/Panel/top/box/signInTip"), "请先登录，登录后可以查看排行榜");
    }
    EXPECT_EQ(server.count("/game/user/getUserByJifen") - before, c.requests);
  }
}

}  // namespace pinyin::test
