// One user's record never reaches another user's session or server record: slow replies that
// arrive after a sign-out or a second sign-in, against a real loopback server.
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/HttpSystem.h"
#include "net/loginBtn.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

namespace {
const char* kDownload = "/game/Progress/GetGaUserProgressByOpenid";
const char* kUpload = "/game/Progress/insertGameUserProgress";
// A's server record holds lessons 03e and 04i; B is a new user (no record).
const char* kRecordA = R"({"id":1,"progress":"alreadyPlayscName&03e04i_canNnm&5","star":0})";
const char* kUserB = R"([{"id":2,"nickname":"B","openid":"oid-B","star":0,"url":""}])";
}  // namespace

class SessionTest : public AppFixture {
 protected:
  struct Upload {
    std::string openid, progress;
  };

  void configure(AppOptions& o) override { o.server = server.base(); }
  void TearDown() override {
    holdDownloadA = holdUploadA = false;
    AppFixture::TearDown();
  }

  void SetUp() override {
    AppFixture::SetUp();
    server.onRequest([this](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path == "/mp/auth") return {200, kUserB};
      if (r.path == kDownload) {
        bool a = r.query == "openid=oid-A";
        hold(a ? holdDownloadA : holdDownloadB);
        return {200, a ? kRecordA : "", "text/plain"};
      }
      if (r.path == kUpload) {
        auto j = nlohmann::json::parse(r.body.substr(1));
        bool a = j["openid"] == "oid-A";
        {
          std::lock_guard<std::mutex> lock(m);
          uploads.push_back({j["openid"], j["progress"]});
        }
        if (a) hold(holdUploadA);
        return {200, R"({"saved":true})"};
      }
      return {404, ""};
    });
  }
  // The server keeps a reply back while the flag is set (bounded, so a failing test ends).
  static void hold(const std::atomic<bool>& flag) {
    for (int i = 0; i < 20000 && flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Steps frames until pred holds (bounded); the server gets real time between frames.
  template <typename F>
  bool until(F pred, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // Every transfer finished, and a few frames for routines waiting on them.
  void drain() {
    ASSERT_TRUE(until([&] { return engine::http(world()).active() == 0; }));
    step(5);
  }
  void bootAsA() {
    world().store().setString("openid", "oid-A");
    world().store().setString("u_id", "1");
    boot();
    ASSERT_TRUE(until([] { return PlayNum::instance.get() != nullptr; }));
  }
  void signInB() { host_->send("mySdk", "loginCallBack", "code-B"); }
  void signOut() { world().createObject("buttons")->addComponent<loginBtn>()->logout(); }
  std::vector<Upload> uploadsFor(const std::string& openid) {
    std::lock_guard<std::mutex> lock(m);
    std::vector<Upload> out;
    for (auto& u : uploads)
      if (u.openid == openid) out.push_back(u);
    return out;
  }
  // Neither B's session nor anything sent under B's openid holds A's lessons.
  void expectNothingOfAInB() {
    EXPECT_EQ(record().alreadyPlayscName.find("03e"), std::string::npos) << record().alreadyPlayscName;
    EXPECT_NE(record().canNnm, 5);
    for (auto& u : uploadsFor("oid-B")) EXPECT_EQ(u.progress.find("03e"), std::string::npos) << u.progress;
  }
  PlayNum& record() { return *PlayNum::instance; }

  // Before the server: its handler uses these until the server is gone.
  std::atomic<bool> holdDownloadA{false}, holdDownloadB{false}, holdUploadA{false};
  std::mutex m;
  std::vector<Upload> uploads;
  TestServer server;
};

TEST_F(SessionTest, SlowReplyForASignedOutUserIsDropped) {
  holdDownloadA = true;
  bootAsA();
  ASSERT_TRUE(until([&] { return server.count(kDownload) == 1; }));
  signOut();
  signInB();
  ASSERT_TRUE(until([&] { return !uploadsFor("oid-B").empty(); }));  // B's empty record goes up
  holdDownloadA = false;
  drain();
  EXPECT_TRUE(record().loaded());
  record().AddPlayNnm("07b");
  drain();
  expectNothingOfAInB();
  auto b = uploadsFor("oid-B");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NE(b.back().progress.find("alreadyPlayscName&07b"), std::string::npos) << b.back().progress;
}

TEST_F(SessionTest, SecondSignInStartsFromTheDefaultRecord) {
  bootAsA();
  ASSERT_TRUE(until([&] { return record().loaded(); }));
  ASSERT_EQ(record().alreadyPlayscName, "03e04i");
  holdDownloadB = true;
  signInB();
  ASSERT_TRUE(until([&] { return server.count(kDownload) == 2; }));
  EXPECT_FALSE(record().loaded());
  EXPECT_EQ(record().alreadyPlayscName, "");
  record().AddPlayNnm("07b");  // before B's record is in: kept, not sent
  step(5);
  EXPECT_TRUE(uploadsFor("oid-B").empty());
  holdDownloadB = false;
  drain();
  expectNothingOfAInB();
  ASSERT_EQ(uploadsFor("oid-B").size(), 1u);
}

TEST_F(SessionTest, UploadInFlightForAIsNotTakenForB) {
  bootAsA();
  ASSERT_TRUE(until([&] { return record().loaded(); }));
  holdUploadA = true;
  record().AddPlayNnm("05u");
  ASSERT_TRUE(until([&] { return uploadsFor("oid-A").size() == 1; }));
  signOut();
  EXPECT_FALSE(record().uploadInFlight());
  signInB();
  // B's record goes up at once, while A's upload is still held by the server.
  ASSERT_TRUE(until([&] { return uploadsFor("oid-B").size() == 1; }));
  EXPECT_TRUE(holdUploadA);
  holdUploadA = false;
  drain();
  expectNothingOfAInB();
  EXPECT_EQ(uploadsFor("oid-A").size(), 1u);
  record().AddPlayNnm("07b");
  drain();
  EXPECT_EQ(uploadsFor("oid-B").size(), 2u);
}

}  // namespace pinyin::test
