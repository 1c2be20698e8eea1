// A failed request reaches the child's toast as a short plain reason; the transport's own error
// text stays in the log.
#include "content/updateCtrl.h"
#include "engine/platform/App.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

class TransportToastTest : public AppFixture {
 protected:
  // Without useServer the resource address keeps its default, where nothing answers; that is the
  // failure the first test needs.
  void configure(AppOptions& o) override {
    if (useServer) o.resources = server.base() + "/res/";
  }
  std::string toastStarting(const std::string& prefix) {
    for (auto& c : host_->calls())
      if (c.method == "showAndroidToast" && !c.args.empty() && c.args[0].rfind(prefix, 0) == 0) return c.args[0];
    return "";
  }

  TestServer server;
  bool useServer = false;
};

TEST_F(TransportToastTest, UpdateCheckWithoutAServer) {
  // Set before boot, because the update check runs as the app starts and compares against this
  // version.
  world().app().setVersion("1.2");
  boot();
  ASSERT_TRUE(settleUntil([&] { return !toastStarting("检查更新失败").empty(); }));
  EXPECT_EQ(toastStarting("检查更新失败"), "检查更新失败：网络连接失败");
  EXPECT_TRUE(log_->contains("127.0.0.1"));  // the raw error is logged
}

TEST_F(TransportToastTest, PackageDownloadCutShort) {
  // configure reads the flag, so the app is torn down and set up again to pick it up.
  useServer = true;
  TearDown();
  SetUp();
  // Version 1.3 is newer than 1.2, so the update is offered. The package reply has a body of
  // 100000 bytes but is cut off after 5000, which makes the download fail midway.
  server.onRequest([](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path.ends_with("/output-metadata.json"))
      return {200, R"({"version":3,"elements":[{"type":"SINGLE","versionName":"1.3"}]})"};
    if (r.path.ends_with("/launcher-release.apk"))
      return {200, std::string(100000, 'k'), "application/octet-stream", 5000};
    return {404, ""};
  });
  world().app().setVersion("1.2");
  boot();
  ASSERT_TRUE(settleUntil([&] {
    // The panel may not exist in the first steps, hence the null check before asking whether it is
    // shown.
    auto* offer = find("Canvas_pinyin_gengxin/Panel");
    return offer && offer->activeSelf();
  }));
  world().findComponent<updateCtrl>()->startDwonLoad();
  ASSERT_TRUE(settleUntil([&] { return !toastStarting("下载失败").empty(); }));
  // The same plain reason as for a server that cannot be reached, though here the connection was
  // made and then lost.
  EXPECT_EQ(toastStarting("下载失败"), "下载失败：网络连接失败");
}

}  // namespace pinyin::test
