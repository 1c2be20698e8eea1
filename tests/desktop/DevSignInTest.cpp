// The desktop host's sign-in against a development provider on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/TempFolder.h"
#include "host/desktop/DesktopHost.h"
#include "support/TestServer.h"

namespace host {
namespace {

// Keeps the answers of the two providers apart, in order of arrival.
class SignInListener : public engine::Component {
 public:
  std::vector<std::string> codes, identities;
  void loginCallBack(std::string code) { codes.push_back(code); }
  void loginCallBackHW(std::string text) { identities.push_back(text); }
};

struct SignInWorld {
  // The server comes first, because its address goes into the host's options in the constructor.
  pinyin::test::TestServer server;
  engine::test::TempFolder data;
  engine::World world{engine::World::Options{PINYIN_ASSETS_DIR, data.path()}};
  DesktopHost* host = nullptr;
  SignInListener* listener = nullptr;

  explicit SignInWorld(std::string account) {
    world.registry()
        .add<SignInListener>("test.SignInListener")
        .method("loginCallBack", &SignInListener::loginCallBack)
        .method("loginCallBackHW", &SignInListener::loginCallBackHW);
    DesktopHost::Options o;
    o.server = server.base();
    o.devAccount = std::move(account);
    auto h = std::make_unique<DesktopHost>(o);
    host = h.get();
    world.setHost(std::move(h));
    // Answers are sent to an object by name, so the listener has to sit on one called mySdk.
    listener = world.createObject("mySdk")->addComponent<SignInListener>();
  }
  template <typename F>
  bool runUntil(F done) {
    // Steps the world while real time passes for the loopback replies: up to 400 rounds, at least
    // 0.8 seconds.
    for (int i = 0; i < 400 && !done(); ++i) {
      world.step(1.0f / 64);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

TEST(DevSignIn, AnswersBothProvidersToMySdk) {
  SignInWorld w("kid 2");
  w.server.onRequest([](const pinyin::test::TestServer::Request& r) -> pinyin::test::TestServer::Reply {
    // The reply ends in a newline and the expected code does not: the host has to strip it before
    // handing it on.
    if (r.path == "/dev/wxcode") return {200, "c0de\n", "text/plain"};
    if (r.path == "/dev/hwidentity") return {200, "dev-hw-kid,kid,http://x/a.png", "text/plain"};
    return {404, ""};
  });
  w.host->call("loginWeixin", {});
  w.host->call("signInNewWay", {});
  // Waits for both answers, since neither request is sure to finish first.
  ASSERT_TRUE(w.runUntil([&] { return w.listener->codes.size() == 1 && w.listener->identities.size() == 1; }));
  EXPECT_EQ(w.listener->codes[0], "c0de");
  EXPECT_EQ(w.listener->identities[0], "dev-hw-kid,kid,http://x/a.png");
  // The two requests run side by side: compare them in either order.
  std::vector<std::string> queries;
  for (auto& r : w.server.requests()) queries.push_back(r.path + "?" + r.query);
  std::sort(queries.begin(), queries.end());
  // The space in the account name must be escaped as %20 in both queries.
  EXPECT_EQ(queries, (std::vector<std::string>{"/dev/hwidentity?account=kid%202", "/dev/wxcode?account=kid%202"}));
}

// A 404 from the provider must end in a toast for the user. No empty or made-up code may reach the
// listener, which would take it for a sign-in.
TEST(DevSignIn, NoProviderShowsAToastAndAnswersNothing) {
  engine::Log::setQuiet(true);
  SignInWorld w("kid");
  w.server.onRequest([](const pinyin::test::TestServer::Request&) { return pinyin::test::TestServer::Reply{404, ""}; });
  w.host->call("loginWeixin", {});
  // The toast marks the end of the failed request. Checking for codes earlier would pass simply
  // because no reply had come.
  ASSERT_TRUE(w.runUntil([&] { return w.host->queuedToasts() > 0; }));
  EXPECT_TRUE(w.listener->codes.empty());
  // Quiet mode is global to the log, so it is switched back for the tests that follow.
  engine::Log::setQuiet(false);
}

}  // namespace
}  // namespace host
