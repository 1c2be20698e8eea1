// Uploading and downloading the record against a real loopback server.
#include <nlohmann/json.hpp>

#include "progress/PlayNum.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

namespace {
// A loopback server plays the game's backend: it answers the download with a scripted reply and
// collects the body of every upload. Most tests go through bootSignedIn, which installs the reply,
// signs a user in, boots and waits for the first exchange to end. They then change the record and
// check its fields, the log and the uploaded text. What the download returned decides whether
// later changes may be uploaded at all.
const char* kDownload = "/game/Progress/GetGaUserProgressByOpenid";
const char* kUpload = "/game/Progress/insertGameUserProgress";
}  // namespace

class SyncTest : public AppFixture {
 protected:
  // Points the app at the loopback server, so no test here depends on an outside one.
  void configure(AppOptions& o) override { o.server = server.base(); }
  // Signs in, answers downloads with reply, boots and waits for the exchange.
  void bootSignedIn(TestServer::Reply reply) {
    // The handler outlives this call, so it holds its own copy of reply. Uploads are always
    // accepted; a request for another path gets the scripted reply.
    server.onRequest([this, reply](const TestServer::Request& r) {
      if (r.path == kUpload) {
        uploads.push_back(r.body);
        return TestServer::Reply{200, "{\"saved\":true}"};
      }
      return reply;
    });
    // Both keys are stored before boot so that the record finds a signed-in user when it starts;
    // openid is the value the download sends in its query.
    world().store().setString("openid", "oid7");
    world().store().setString("u_id", "7");
    boot();
    ASSERT_TRUE(settle());  // the download, and the upload an empty record sends
  }
  PlayNum& record() { return *PlayNum::instance; }
  // A fresh app for the next case of a table.
  void restart() {
    // The fixture object, and the server in it, live on through this; only the app is taken down
    // and set up again. That is why uploads is emptied by hand.
    TearDown();
    SetUp();
    uploads.clear();
  }
  // Cuts off the space that precedes the JSON in the body. An index with no upload throws from
  // at() and fails the test.
  std::string uploadedProgress(size_t i) { return nlohmann::json::parse(uploads.at(i).substr(1))["progress"]; }

  TestServer server;
  std::vector<std::string> uploads;
};

TEST_F(SyncTest, SignedOutExchangesNothing) {
  boot();
  // This line shows that the record has started and refused to download, so the lesson below is
  // counted by a running record.
  ASSERT_TRUE(settleUntil([&] { return log_->contains("玩家未登录，请先登录才能下载玩家数据"); }));
  record().AddPlayNnm("04i");
  ASSERT_TRUE(settle());  // nothing it might have sent is still on its way
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(record().alreadyPlayscName, "04i");
}

TEST_F(SyncTest, EmptyReplyUploadsTheRecordWithToday) {
  bootSignedIn({200, "", "text/plain"});
  EXPECT_TRUE(log_->contains("玩家数据msg为空，重新上传新数据==============="));
  ASSERT_EQ(uploads.size(), 1u);
  // An empty reply means the server has no record for this user, so the defaults go up, stamped
  // with the current day.
  EXPECT_NE(uploadedProgress(0).find("PlayeDay&" + record().toDay), std::string::npos);
  auto req = server.requests().front();
  EXPECT_EQ(req.path, kDownload);
  EXPECT_EQ(req.query, "openid=oid7");
}

TEST_F(SyncTest, DownloadAppliesEntriesAndRestartsAnOldDay) {
  // The stored day is long past, so PlayNnm goes from 2 to 0 and PlayeDay becomes today, while the
  // other entries are taken as sent.
  std::string reply =
      R"({"id":7,"progress":"alreadyPlayscName&01a02o03e_canNnm&3_PlayeDay&2001年1月1日_PlayNnm&2_iscanNnm&False","star":3})";
  bootSignedIn({200, reply});
  EXPECT_TRUE(log_->contains("玩家数据下载成功==========="));
  EXPECT_EQ(record().alreadyPlayscName, "01a02o03e");
  EXPECT_EQ(record().canNnm, 3);
  EXPECT_FALSE(record().iscanNnm);
  EXPECT_EQ(record().PlayNnm, 0);
  EXPECT_EQ(record().PlayeDay, record().toDay);
  EXPECT_TRUE(record().loaded());
  // Restarting the day changes the record but does not send an upload by itself.
  EXPECT_TRUE(uploads.empty());
}

TEST_F(SyncTest, UnreadableRepliesGiveTheToastAndDefaults) {
  // All of these arrive with status 200, so it is the parsing that must refuse them. Several carry
  // canNnm&3 or lesson 01a: finding 2 and an empty list afterwards shows that nothing was applied
  // in part.
  const char* replies[] = {
      R"({"id":7,"progress":"canNnm&x1","star":3})",                        // count not a number
      R"({"id":7,"progress":x,"star":3})",                                  // value too short to hold its quotes
      R"({"progress":"canNnm&3","star":3})",                                // progress first: its name does not match
      R"({"id":7,"progress":"a&1_a&2","star":3})",                          // repeated key
      "{\"id\":7,\"progress\":\"CuowuZi&|\xE5\xAD_canNnm&3\",\"star\":3}",  // cut inside a character
      R"({"id":7,"progress":"alreadyPlayscName&01a_canN)",                  // cut: no closing quote
      R"({"id":7,"progress":canNnm&3,"star":3})",                           // not quoted
  };
  for (const char* reply : replies) {
    restart();
    bootSignedIn({200, reply});
    EXPECT_TRUE(log_->contains("玩家数据字典错误")) << reply;
    EXPECT_TRUE(host_->called("showAndroidToast")) << reply;
    EXPECT_EQ(host_->calls().back().args.at(0), "读取存档出错,请联系商家");
    EXPECT_EQ(record().canNnm, 2) << reply;
    EXPECT_EQ(record().alreadyPlayscName, "") << reply;
  }
}

TEST_F(SyncTest, FailedDownloadKeepsTheRecordAndHoldsUploadsBack) {
  for (int status : {404, 500}) {
    restart();
    // The body is a readable record on purpose: canNnm staying 2 instead of 3 shows that the
    // status alone rules it out.
    bootSignedIn({status, R"({"id":7,"progress":"alreadyPlayscName&01a_canNnm&3","star":1})"});
    EXPECT_TRUE(log_->contains("error: update played scenses error!")) << status;
    EXPECT_EQ(record().canNnm, 2) << status;
    EXPECT_FALSE(record().loaded());
    // A lesson finished now must not overwrite the server's record with a near-empty one: the
    // record says it holds the upload back, and no transfer is left that could be one.
    record().AddPlayNnm("04i");
    ASSERT_TRUE(settleUntil([&] { return log_->contains("upload held back"); })) << status;
    ASSERT_TRUE(settle()) << status;
    EXPECT_TRUE(uploads.empty()) << status;
    EXPECT_EQ(record().alreadyPlayscName, "04i");
  }
}

TEST_F(SyncTest, TextThatIsNotUtf8NeverStopsUploads) {
  bootSignedIn({200, "", "text/plain"});
  // Drops the upload made at boot, so that indexes 0 and 1 below are this test's own. The server's
  // count is not reset, hence the comparison with before.
  uploads.clear();
  const size_t before = server.count(kUpload);
  // The two bytes begin a three-byte UTF-8 character that never ends. They must go out as U+FFFD,
  // the bytes EF BF BD, since JSON text has to be valid UTF-8.
  record().AddShizipinduData(1, "|\xE5\xAD");
  // Waiting for the upload to finish as well as arrive gives the next change an upload of its own.
  ASSERT_TRUE(settleUntil([&] { return server.count(kUpload) == before + 1 && !record().uploadInFlight(); }));
  record().AddPlayNnm("04i");
  ASSERT_TRUE(settleUntil([&] { return server.count(kUpload) == before + 2 && !record().uploadInFlight(); }));
  EXPECT_NE(uploadedProgress(0).find("CuowuZi&|\xEF\xBF\xBD"), std::string::npos) << uploadedProgress(0);
  EXPECT_NE(uploadedProgress(1).find("alreadyPlayscName&04i"), std::string::npos) << uploadedProgress(1);
  EXPECT_FALSE(record().uploadInFlight());
}

TEST_F(SyncTest, LargeRepliesAreCappedAndEchoedShort) {
  struct Case {
    size_t wrongChars;  // bytes of CuowuZi in the reply
    // The limit is 1048576 bytes: 204800 wrong characters fit under it, 2097152 do not, and the
    // larger reply is treated as a failed download.
    bool read;
  } cases[] = {{200 * 1024, true}, {2 << 20, false}};
  for (auto& c : cases) {
    restart();
    std::string reply = R"({"id":7,"progress":"canNnm&4_CuowuZi&)" + std::string(c.wrongChars, 'z') + R"(","star":3})";
    bootSignedIn({200, reply});
    EXPECT_EQ(record().loaded(), c.read) << c.wrongChars;
    EXPECT_EQ(record().canNnm, c.read ? 4 : 2) << c.wrongChars;
    // A reply that is read is echoed with its first 100 bytes only; the loop below holds every log
    // line under 1000 bytes.
    std::string expected = c.read ? "玩家数据msg===============" + reply.substr(0, 100)
                                  : "error: update played scenses error!reply larger than 1048576 bytes";
    EXPECT_TRUE(log_->contains(expected)) << c.wrongChars;
    for (auto& line : log_->lines()) EXPECT_LT(line.size(), 1000u) << line.substr(0, 100);
  }
}

TEST_F(SyncTest, ChangesInOneFrameLeaveTheNewestRecordOnTheServer) {
  bootSignedIn({200, "", "text/plain"});
  uploads.clear();
  const size_t before = server.count(kUpload);
  record().AddPlayNnm("04i");
  record().AddPlayNnm("05u");
  // No frame runs between the three changes, so they all fall before or during the same upload.
  record().changeSetting(3, true, false);
  ASSERT_TRUE(settleUntil([&] { return server.count(kUpload) > before && !record().uploadInFlight(); }));
  ASSERT_GE(uploads.size(), 1u);
  // One upload may carry everything, or a second may follow with what the first missed; three
  // would mean one per change. Only the last has to hold all three changes.
  ASSERT_LE(uploads.size(), 2u);
  std::string last = uploadedProgress(uploads.size() - 1);
  EXPECT_NE(last.find("alreadyPlayscName&04i05u"), std::string::npos) << last;
  EXPECT_NE(last.find("canNnm&3"), std::string::npos) << last;
  EXPECT_NE(last.find("isalreadyPlayscName&False"), std::string::npos) << last;
  EXPECT_TRUE(log_->contains("player数据上传成功========="));
}

}  // namespace pinyin::test
