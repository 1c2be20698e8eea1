// The welcome scene: the agreement on first start, the buttons and the automatic entry.
#include "engine/platform/App.h"
#include "net/welcomeMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Objects are found by their path, and results are read from their active state, the log and the
// calls the host recorded.
class WelcomeTest : public AppFixture {
 protected:
  // Store values that decide what the scene shows are written before this call, because the
  // buttons are chosen while it starts.
  void bootWelcome() {
    boot();
    step(4);
    ASSERT_EQ(scene(), "Welcome");
  }
  // Presses and releases with no frame between, then runs one frame before the caller looks at the
  // result. A failed ASSERT leaves this helper, not the calling test.
  void tap(const std::string& path) {
    auto* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    world().events().pressObject(world(), *o, {});
    world().events().releaseObject(world(), o, {});
    step(1);
  }
  // A missing object counts as not shown, just like a hidden one.
  bool shown(const std::string& path) { return find(path) && find(path)->activeInHierarchy(); }
  bool toasted(const std::string& text) {
    for (auto& c : host_->calls())
      if (c.method == "showAndroidToast" && !c.args.empty() && c.args[0] == text) return true;
    return false;
  }
};

TEST_F(WelcomeTest, FirstStartAsksForTheAgreementThenLetsTheGuestPlay) {
  bootWelcome();
  EXPECT_TRUE(shown("Canvas/useragPanel/xieyi"));
  EXPECT_FALSE(shown("Canvas/useragPanel/user"));
  EXPECT_FALSE(shown("Canvas/useragPanel/privacy"));
  EXPECT_TRUE(log_->contains("是否登录：False"));
  EXPECT_TRUE(shown("Canvas/visitorBtn"));
  EXPECT_TRUE(shown("Canvas/wxBtn"));
  EXPECT_FALSE(shown("Canvas/playBtn"));

  // The guest button does nothing while the agreement is open.
  world().findComponent<welcomeButtoms>()->starPlay(find("Canvas/useragPanel"));
  // Must be checked before the guest button is tapped below, since that tap logs the same line.
  EXPECT_FALSE(log_->contains("load namepinyin_map"));

  tap("Canvas/useragPanel/xieyi/userLink");
  EXPECT_TRUE(shown("Canvas/useragPanel/user"));
  tap("Canvas/useragPanel/user/back");
  EXPECT_FALSE(shown("Canvas/useragPanel/user"));

  tap("Canvas/useragPanel/xieyi/agree");
  EXPECT_EQ(world().store().getString("firstOpenApp"), "true");
  EXPECT_FALSE(shown("Canvas/useragPanel"));
  tap("Canvas/visitorBtn");
  EXPECT_TRUE(log_->contains("load namepinyin_map"));
}

TEST_F(WelcomeTest, AcceptedAgreementStaysClosedAndSignedInShowsStart) {
  world().store().setString("firstOpenApp", "true");
  // A stored user id is what counts as signed in: the start button then replaces the guest and
  // sign-in buttons.
  world().store().setString("u_id", "7");
  bootWelcome();
  EXPECT_FALSE(shown("Canvas/useragPanel"));
  EXPECT_TRUE(log_->contains("是否登录：True"));
  EXPECT_TRUE(shown("Canvas/playBtn"));
  EXPECT_FALSE(shown("Canvas/visitorBtn"));
  EXPECT_FALSE(shown("Canvas/wxBtn"));
}

TEST_F(WelcomeTest, DecliningQuits) {
  bootWelcome();
  tap("Canvas/useragPanel/xieyi/disagree");
  EXPECT_TRUE(world().app().quitRequested());
  // Nothing is stored on refusal, so quitting this way is not taken for consent.
  EXPECT_FALSE(world().store().has("firstOpenApp"));
}

TEST_F(WelcomeTest, SignInButtonOpensTheLoginPanel) {
  bootWelcome();
  tap("Canvas/useragPanel/xieyi/agree");
  tap("Canvas/wxBtn");
  EXPECT_TRUE(log_->contains("click"));
  EXPECT_TRUE(shown("login_weixin/Panel"));
}

TEST_F(WelcomeTest, AutomaticEntryWaitsHalfASecond) {
  struct Case {
    const char* uid;
    const char* toast;
    bool entersMap;
  } cases[] = {{"", "当前未登录", false}, {"7", "当前已登录用户小明， 自动进入关卡", true}};
  for (auto& c : cases) {
    // The name is set in both cases, so the empty id alone makes the first one signed out.
    world().store().setString("u_id", c.uid);
    world().store().setString("u_name", "小明");
    bootWelcome();
    welcomeMain::instance->starPlay();
    // 0.4 s falls short of the half second; the further 0.2 s makes 0.6 s and passes it.
    advance(0.4);
    EXPECT_FALSE(toasted(c.toast)) << c.uid;
    advance(0.2);
    EXPECT_TRUE(toasted(c.toast)) << c.uid;
    EXPECT_EQ(log_->contains("load namepinyin_map"), c.entersMap) << c.uid;
    // Restarts the fixture by hand so the next case begins with a fresh app; after the last case
    // it leaves one for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

}  // namespace pinyin::test
