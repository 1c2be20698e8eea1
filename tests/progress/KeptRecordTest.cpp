// The record kept on the device: restarts (a new app on the same data folder), a server that is
// cut and comes back, against the reference server on loopback.
#include "net/loginBtn.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"
#include "support/ReferenceServer.h"

namespace pinyin::test {

namespace {
const char* kUploadFailed = "player数据上传失败=========";
const char* kDownloadFailed = "error: update played scenses error!";
}  // namespace

class KeptRecordTest : public AppFixture {
 protected:
  void SetUp() override {
    if (!ReferenceServer::built()) GTEST_SKIP() << "pinyin-server is not built at " << ReferenceServer::binary();
    ASSERT_TRUE(server.start());
    AppFixture::SetUp();
  }
  void TearDown() override {
    if (app_) AppFixture::TearDown();
    server.stop();
    std::filesystem::remove_all(serverDir);
  }
  void configure(AppOptions& o) override { o.server = server.base(); }

  PlayNum& record() { return *PlayNum::instance; }
  // Boots and waits for the record to have started.
  void launch() {
    boot();
    ASSERT_TRUE(settleUntil([] { return PlayNum::instance.get() != nullptr; }));
  }
  void signInStored(const std::string& openid) {
    world().store().setString("openid", openid);
    world().store().setString("u_id", "1");
  }
  // Boots and waits until the record is in from the server and nothing is left to send.
  void bootSynced() {
    launch();
    ASSERT_TRUE(settleUntil([&] { return record().loaded() && !record().uploadInFlight(); }));
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (auto& line : log_->lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  double now() { return world().time().realtime(); }
  // Steps until the line has been logged `times` times; the app time at which it was.
  double whenLogged(const std::string& text, size_t times) {
    EXPECT_TRUE(settleUntil([&] { return logged(text) >= times; }, 60)) << text << " x" << times;
    return now();
  }
  bool serverHas(const std::string& openid, const std::string& entry) {
    auto p = server.progress(openid);
    return p && p->find(entry) != std::string::npos;
  }

  std::filesystem::path serverDir = std::filesystem::temp_directory_path() /
                                    ("pinyin-refserver-" + std::to_string(::getpid()) + "-" + std::to_string(counter_));
  ReferenceServer server{serverDir};
};

TEST_F(KeptRecordTest, GuestRecordOutlivesRestartsAndStaysApartFromTheChild) {
  launch();
  record().AddPlayNnm("03e");
  record().AddPlayNnm("04i");
  record().changeSetting(3, false, false);

  reopen();
  launch();
  EXPECT_EQ(record().alreadyPlayscName, "03e04i");
  EXPECT_EQ(record().canNnm, 3);
  EXPECT_FALSE(record().iscanNnm);

  // Signing in starts from the server's copy: a new child has none of the guest's lessons.
  host_->send("mySdk", "loginCallBack", server.wechatCode("kid"));
  ASSERT_TRUE(settleUntil([&] { return record().loaded() && !record().uploadInFlight(); }));
  const std::string openid = world().store().getString("openid");
  ASSERT_FALSE(openid.empty());
  EXPECT_EQ(record().alreadyPlayscName, "");
  EXPECT_EQ(record().canNnm, 2);
  record().AddPlayNnm("05u");
  ASSERT_TRUE(settleUntil([&] { return !record().unsent(); }));
  EXPECT_TRUE(serverHas(openid, "alreadyPlayscName&05u_"));

  reopen();
  launch();
  EXPECT_EQ(record().alreadyPlayscName, "05u") << "the child's own record, before any reply";

  world().createObject("buttons")->addComponent<loginBtn>()->logout();
  EXPECT_EQ(record().alreadyPlayscName, "03e04i");
  EXPECT_EQ(record().canNnm, 3);
  reopen();
  launch();
  EXPECT_EQ(record().alreadyPlayscName, "03e04i");
  EXPECT_FALSE(record().isalreadyPlayscName);
}

// The server goes away while a lesson is counted and the app is closed before it comes back.
TEST_F(KeptRecordTest, LessonFinishedOfflineReachesTheServerAfterARestart) {
  const std::string openid = server.signUp("kid");
  ASSERT_FALSE(openid.empty());
  signInStored(openid);
  bootSynced();
  record().AddPlayNnm("04i");
  ASSERT_TRUE(settleUntil([&] { return !record().unsent(); }));

  server.stop();
  record().AddPlayNnm("05u");
  whenLogged(kUploadFailed, 1);
  EXPECT_TRUE(record().unsent());

  reopen();
  launch();
  EXPECT_EQ(record().alreadyPlayscName, "04i05u");
  EXPECT_TRUE(record().unsent());
  whenLogged(kDownloadFailed, 1);

  ASSERT_TRUE(server.start());
  ASSERT_TRUE(settleUntil([&] { return record().loaded() && !record().unsent(); }, 120));
  EXPECT_TRUE(serverHas(openid, "alreadyPlayscName&04i05u_"));
}

// No server at start: the download is retried with growing waits; lessons and settings changed
// meanwhile stay on the device, and once the server's copy is in the played lessons are the union
// of both while the other fields are the server's.
TEST_F(KeptRecordTest, FailedDownloadIsRetriedThenMergedAndUploaded) {
  const std::string openid = server.signUp("kid");
  ASSERT_TRUE(server.upload(openid,
                            "alreadyPlayscName&03e_canNnm&3_CuowuNum&0_CuowuZi&null_isalreadyPlayscName&"
                            "True_iscanNnm&True_PlayeDay&null_PlayNnm&0"));
  server.stop();
  signInStored(openid);
  launch();
  double t1 = whenLogged(kDownloadFailed, 1);
  double t2 = whenLogged(kDownloadFailed, 2);
  double t3 = whenLogged(kDownloadFailed, 3);
  const double slack = 3 * kDt;
  EXPECT_GE(t2 - t1, 2 * 0.8 - slack);
  EXPECT_LE(t2 - t1, 2 * 1.2 + slack);
  EXPECT_GE(t3 - t2, 4 * 0.8 - slack);
  EXPECT_LE(t3 - t2, 4 * 1.2 + slack);

  record().AddPlayNnm("05u");
  record().changeSetting(4, false, false);
  EXPECT_TRUE(record().unsent());
  EXPECT_EQ(logged(kUploadFailed), 0u) << "nothing is sent before the server's copy is in";

  ASSERT_TRUE(server.start());
  ASSERT_TRUE(settleUntil([&] { return record().loaded() && !record().unsent(); }, 120));
  EXPECT_EQ(record().alreadyPlayscName, "03e05u");
  EXPECT_EQ(record().canNnm, 3);
  EXPECT_TRUE(record().iscanNnm);
  EXPECT_TRUE(serverHas(openid, "alreadyPlayscName&03e05u_canNnm&3_"));
}

// The server is cut for 5 s while a lesson is counted: the upload is retried until it lands.
TEST_F(KeptRecordTest, FailedUploadIsRetriedUntilTheServerIsBack) {
  const std::string openid = server.signUp("kid");
  signInStored(openid);
  bootSynced();
  server.stop();
  const double cut = now();
  record().AddPlayNnm("04i");
  double t1 = whenLogged(kUploadFailed, 1);
  double t2 = whenLogged(kUploadFailed, 2);
  EXPECT_GE(t2 - t1, 2 * 0.8 - 3 * kDt);
  EXPECT_LE(t2 - t1, 2 * 1.2 + 3 * kDt);
  settleFor(5 - (now() - cut));
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(settleUntil([&] { return !record().unsent() && !record().uploadInFlight(); }, 120));
  EXPECT_TRUE(serverHas(openid, "alreadyPlayscName&04i_"));
  EXPECT_TRUE(log_->contains("player数据上传成功========="));
}

}  // namespace pinyin::test
