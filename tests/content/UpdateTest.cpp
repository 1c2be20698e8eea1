// The self-update: version comparison, the check against the resource host, the download.
#include <array>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "content/updateCtrl.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"
#include "engine/ui/Widgets.h"
#include "net/welcomeMain.h"
#include "support/AppFixture.h"
#include "support/LoopbackServer.h"
#include "support/TestServer.h"

namespace pinyin::test {

// Components compare as numbers, so 1.9 is below 1.10, and a version that runs out first is the
// lower one: 1.2 is below 1.2.0.
TEST(UpdateVersion, ComparesComponentByComponent) {
  struct Case {
    const char *local, *remote;
    int order;  // sign of local compared with remote
  } cases[] = {
      {"1.2", "1.2", 0},    {"1.2", "1.2.0", -1},    {"1.9", "1.10", -1},
      {"2.0", "1.99.9", 1}, {"1.0.0.1", "1.0.0", 1}, {"1.0.0", "1.0.0.0", -1},
  };
  for (auto& c : cases) {
    auto a = updateCtrl::parseVersion(c.local), b = updateCtrl::parseVersion(c.remote);
    ASSERT_TRUE(a && b) << c.local << " " << c.remote;
    int r = updateCtrl::compareVersions(*a, *b);
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1: for r = -7 this is 0 - 1
    // = -1.
    EXPECT_EQ((r > 0) - (r < 0), c.order) << c.local << " vs " << c.remote;
  }
  // Two to four components of plain digits are accepted. One or five, an empty component, a sign,
  // a space or a letter make the whole text unreadable, and so does a number too large for 32
  // bits.
  for (const char* bad : {"abc", "1", "1.2.3.4.5", "1..2", "1.-2", "1.2 ", "+1.2", "1.2a", "", "99999999999.1"})
    EXPECT_FALSE(updateCtrl::parseVersion(bad)) << bad;
}

class UpdateTest : public AppFixture {
 protected:
  // buildType is copied into the options here, so a test that changes it must set the fixture up
  // again for the change to count.
  void configure(AppOptions& o) override {
    o.resources = server.base() + "/res/";
    o.buildType = buildType;
  }
  // Serves the metadata and the package, then boots version 1.2 against them. The routes and the
  // version are in place before boot() because the check runs by itself during startup. `metadata`
  // and `status` are captured by value, while `apk` and `apkStatus` are read from the fixture at
  // each request.
  void start(const std::string& metadata, int status = 200) {
    server.onRequest([this, metadata, status](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path.ends_with("/output-metadata.json")) return {status, metadata};
      if (r.path.ends_with("/launcher-release.apk")) return {apkStatus, apk, "application/octet-stream"};
      return {404, ""};
    });
    world().app().setVersion("1.2");
    boot();
    step(2);
  }
  // Matches the start of the text: rfind with position 0 can only find the prefix there. "下载失败"
  // therefore also matches a toast that adds a reason after it.
  bool toasted(const std::string& prefix) {
    for (auto& c : host_->calls())
      if (c.method == "showAndroidToast" && !c.args.empty() && c.args[0].rfind(prefix, 0) == 0) return true;
    return false;
  }
  static std::string metadata(const std::string& version) {
    return R"({"version":3,"elements":[{"type":"SINGLE","versionName":")" + version + R"("}]})";
  }
  // To be called after start(), since the panel has to exist.
  bool offerShown() { return find("Canvas_pinyin_gengxin/Panel")->activeSelf(); }
  updateCtrl& ctrl() { return *world().findComponent<updateCtrl>(); }

  TestServer server;
  int buildType = 0;
  std::string apk = std::string(100000, 'k');
  int apkStatus = 200;
};

// With a stored u_id, the toast about the logged-in user can only come from the welcome entry,
// which shows that the startup went on after the check.
TEST_F(UpdateTest, EqualVersionContinuesToTheWelcomeEntry) {
  world().store().setString("u_id", "7");
  start(metadata("1.2"));
  ASSERT_TRUE(settleUntil([&] { return toasted("当前已经是最新版本！"); }));
  EXPECT_FALSE(offerShown());
  // The resource base ends in a slash and the metadata path begins with one, hence the double
  // slash in the expected path.
  EXPECT_EQ(server.requests().at(0).path, "/res//packageForWeixin/output-metadata.json");
  ASSERT_TRUE(settleUntil([&] { return toasted("当前已登录用户"); }));
}

// 1.2.0 is the closest newer version to the running 1.2: it differs only by an extra zero
// component, and that is enough for an offer.
TEST_F(UpdateTest, NewerRemoteShowsTheOffer) {
  start(metadata("1.2.0"));
  ASSERT_TRUE(settleUntil([&] { return offerShown(); }));
  EXPECT_FALSE(toasted("当前已经是最新版本！"));
  EXPECT_TRUE(find("Canvas_pinyin_gengxin/Panel/upgrade")->activeSelf());
  EXPECT_FALSE(find("Canvas_pinyin_gengxin/Panel/loading")->activeSelf());
}

// A check that can't be read must be reported as failed, neither as an offer nor as being up to
// date. The last body holds 1.3 as a JSON number: it would be newer than 1.2, but only a string
// counts as a version.
TEST_F(UpdateTest, UnreadableMetadataIsAFailedCheck) {
  const char* bodies[] = {R"({"elements":[]})", R"({"elements":[{"versionName":"abc"}]})", "[]", "not json",
                          R"({"elements":[{"versionName":1.3}]})"};
  for (const char* body : bodies) {
    start(body);
    ASSERT_TRUE(settleUntil([&] { return toasted("检查更新失败"); })) << body;
    EXPECT_FALSE(offerShown()) << body;
    EXPECT_FALSE(toasted("当前已经是最新版本！")) << body;
    // Each body gets a freshly set up app, so a toast shown for one can't be counted for the next.
    // The last round leaves a fresh app for the 404 case.
    TearDown();
    SetUp();
  }
  start("", 404);
  ASSERT_TRUE(settleUntil([&] { return toasted("检查更新失败"); }));
}

TEST_F(UpdateTest, TabletBuildsSendNoRequest) {
  for (int build : {2, 3}) {
    // Set before SetUp(), which builds the app with the new build type. The remote 9.9 would bring
    // up the offer if these builds did ask the host.
    buildType = build;
    TearDown();
    SetUp();
    start(metadata("9.9"));
    // The check is decided when the update control starts (it takes its panel then); after that,
    // nothing it might have sent is still on its way.
    auto* c = world().findComponent<updateCtrl>();
    ASSERT_TRUE(settleUntil([&] { return c && c->updatePanel; })) << build;
    ASSERT_TRUE(settle()) << build;
    EXPECT_TRUE(server.requests().empty()) << build;
    EXPECT_FALSE(offerShown()) << build;
  }
}

TEST_F(UpdateTest, DownloadWritesThePackageAndHandsItToTheHost) {
  start(metadata("1.3"));
  ASSERT_TRUE(settleUntil([&] { return offerShown(); }));
  ctrl().startDwonLoad();
  // Checked without stepping the world in between: startDwonLoad() itself swaps the upgrade button
  // for the progress display, before any of the package has arrived.
  EXPECT_FALSE(find("Canvas_pinyin_gengxin/Panel/upgrade")->activeSelf());
  EXPECT_TRUE(find("Canvas_pinyin_gengxin/Panel/loading")->activeSelf());
  // The percentage and the bar stand clear of the close button and the tip, which stay shown.
  auto box = [&](const char* path) {
    engine::Vec3 c[4];
    find(std::string("Canvas_pinyin_gengxin/Panel/") + path)->transform().worldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so the array reads left, bottom, right, top.
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
  };
  // Two boxes overlap when they do so on both axes. The comparisons are strict, so boxes that only
  // touch pass: {0, 0, 10, 10} and {10, 0, 20, 10} do not overlap.
  auto overlap = [](std::array<float, 4> a, std::array<float, 4> b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  };
  for (const char* part : {"loading/Text", "loading/frame"})
    for (const char* other : {"close", "tip"}) EXPECT_FALSE(overlap(box(part), box(other))) << part << " " << other;
  ASSERT_TRUE(settleUntil([&] { return host_->called("installApk"); }));
  std::string path = dataDir_.string() + "/launcher-release.apk";
  // installApk has to be the latest call to the host at this point, with the full path of the
  // finished file as its first argument.
  EXPECT_EQ(host_->calls().back().args.at(0), path);
  EXPECT_EQ(engine::files::readText(path), apk);
  EXPECT_FALSE(find("Canvas_pinyin_gengxin")->activeSelf());
  EXPECT_EQ(find("Canvas_pinyin_gengxin/Panel/loading/Text")->getComponent<engine::Text>()->text, "100%");
}

// The file at the final path is replaced only by a complete download. After the 500 reply it still
// holds the old bytes, no .part is left beside it, and the loading display stays up.
TEST_F(UpdateTest, FailedDownloadKeepsTheOldPackageAndDoesNotInstall) {
  std::string path = dataDir_.string() + "/launcher-release.apk";
  std::string old = "old package";
  ASSERT_TRUE(engine::files::writeAtomic(path, std::string_view(old)));
  apkStatus = 500;
  start(metadata("1.3"));
  ASSERT_TRUE(settleUntil([&] { return offerShown(); }));
  ctrl().startDwonLoad();
  ASSERT_TRUE(settleUntil([&] { return toasted("下载失败"); }));
  EXPECT_FALSE(host_->called("installApk"));
  EXPECT_EQ(engine::files::readText(path), old);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  EXPECT_TRUE(find("Canvas_pinyin_gengxin/Panel/loading")->activeSelf());
}

TEST_F(UpdateTest, UnwritablePackageIsNotInstalled) {
  // A directory with a child stands where the package belongs, so no file can take that name. The
  // transfer itself gets status 200; the failure comes from storing the result.
  std::filesystem::create_directories(dataDir_ / "launcher-release.apk" / "busy");
  start(metadata("1.3"));
  ASSERT_TRUE(settleUntil([&] { return offerShown(); }));
  ctrl().startDwonLoad();
  ASSERT_TRUE(settleUntil([&] { return toasted("下载失败"); }));
  EXPECT_FALSE(host_->called("installApk"));
}

// A host that sends the new package slowly (about 200 KB/s) to a client whose usual cap on a
// transfer is half a second: the package still arrives whole and is handed over.
class UpdateSlowHostTest : public AppFixture {
 protected:
  void configure(AppOptions& o) override {
    server.routes().Get(".*/output-metadata.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"elements":[{"versionName":"1.3"}]})", "application/json");
    });
    server.routes().Get(".*/launcher-release.apk", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(apk.size(), "application/octet-stream",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // 240000 bytes in blocks of 12000 make 20 calls of 60 ms, at
                                 // least 1.2 seconds in all, more than twice the cap the test
                                 // sets.
                                 std::this_thread::sleep_for(std::chrono::milliseconds(60));
                                 return sink.write(apk.data() + offset, std::min<size_t>(length, 12000));
                               });
    });
    EXPECT_TRUE(server.start());
    o.resources = server.url("/res/");
    o.buildType = 0;
  }
  // Read by the provider without a lock or a copy, which works because nothing changes it while
  // the server runs. It is declared before the server and so outlives it.
  std::string apk = std::string(240000, 's');
  support::LoopbackServer<> server;
};

TEST_F(UpdateSlowHostTest, APackageSlowerThanTheUsualCapArrivesWhole) {
  world().app().setVersion("1.2");
  boot();
  engine::http(world()).setDefaultTimeout(0.5);
  auto offerShown = [&] {
    auto* panel = find("Canvas_pinyin_gengxin/Panel");
    // The lambda is polled right after boot(), when the panel may not be there yet, hence the null
    // check.
    return panel && panel->activeSelf();
  };
  ASSERT_TRUE(settleUntil(offerShown));
  world().findComponent<updateCtrl>()->startDwonLoad();
  ASSERT_TRUE(settleUntil([&] { return host_->called("installApk"); }));
  EXPECT_TRUE(engine::files::readText(dataDir_.string() + "/launcher-release.apk") == apk);
}

// A host whose package may be cut after some bytes (ranges honoured otherwise); the metadata
// gives the package's size and digest. It records the Range header of every package request.
class UpdateCheckedDownloadTest : public AppFixture {
 protected:
  void configure(AppOptions& o) override {
    server.routes().Get(".*/output-metadata.json", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(m);
      res.set_content(metadata, "application/json");
    });
    server.routes().Get(".*/launcher-release.apk", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      ranges.push_back(req.get_header_value("Range"));
      // With no cut, the whole body is handed to the server library, which answers a Range request
      // with just the part asked for.
      if (cutAfter == 0) return res.set_content(apk, "application/octet-stream");
      // The provider is called after the lock is gone, so it gets its own copy of the package and
      // the cut.
      auto body = std::make_shared<std::string>(apk);
      const size_t cut = cutAfter;
      res.set_content_provider(body->size(), "application/octet-stream",
                               [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= cut) return false;  // drop the connection
                                 return sink.write(body->data() + offset, std::min(length, cut - offset));
                               });
    });
    EXPECT_TRUE(server.start());
    o.resources = server.url("/res/");
    o.buildType = 0;
  }
  void SetUp() override {
    AppFixture::SetUp();
    // A varied pattern replaces the zeros, so bytes resumed at a wrong offset change the digest.
    // The metadata is written after it, since the digest must be that of the final bytes.
    for (size_t i = 0; i < apk.size(); ++i) apk[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    describe(apk.size(), digestOf(apk));
  }
  static std::string digestOf(const std::string& s) {
    return engine::sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
  }
  // Version 1.3 is fixed, so the offer always appears against the running 1.2. Size and digest are
  // free, which lets a test announce a package other than the one served.
  void describe(size_t size, const std::string& digest) {
    std::lock_guard lock(m);
    metadata =
        R"({"elements":[{"versionName":"1.3","size":)" + std::to_string(size) + R"(,"sha256":")" + digest + R"("}]})";
  }
  // Boots to the offer and presses the upgrade button; false when the offer never shows.
  bool bootToDownload() {
    world().app().setVersion("1.2");
    boot();
    auto offerShown = [&] {
      auto* panel = find("Canvas_pinyin_gengxin/Panel");
      return panel && panel->activeSelf();
    };
    if (!settleUntil(offerShown)) return false;
    world().findComponent<updateCtrl>()->startDwonLoad();
    return true;
  }
  // Compares the whole text, so the reason after the colon is checked too.
  bool toasted(const std::string& text) {
    for (auto& c : host_->calls())
      if (c.method == "showAndroidToast" && !c.args.empty() && c.args[0] == text) return true;
    return false;
  }
  std::vector<std::string> seenRanges() {
    std::lock_guard lock(m);
    return ranges;
  }
  std::string file() const { return dataDir_.string() + "/launcher-release.apk"; }

  // Guards the metadata, the cut and the recorded ranges, which the request handlers and the test
  // both use.
  std::mutex m;
  std::string metadata, apk = std::string(300000, '\0');
  size_t cutAfter = 0;
  std::vector<std::string> ranges;
  support::LoopbackServer<> server;
};

TEST_F(UpdateCheckedDownloadTest, ACutDownloadResumesWhileTheMetadataIsUnchanged) {
  cutAfter = 120000;
  ASSERT_TRUE(bootToDownload());
  ASSERT_TRUE(settleUntil([&] { return toasted("下载失败：网络连接失败"); }));
  EXPECT_FALSE(host_->called("installApk"));
  ASSERT_TRUE(engine::files::exists(file() + ".part"));
  const auto kept = std::filesystem::file_size(file() + ".part");
  EXPECT_GT(kept, 0u);

  {
    // The lock ends with this block, before the download starts: the handler needs it to answer,
    // and waiting for the download while holding it would block both sides.
    std::lock_guard lock(m);
    cutAfter = 0;
  }
  // Pressed again in the same running app. The metadata has not changed, so the kept bytes still
  // count and only the rest is requested.
  world().findComponent<updateCtrl>()->startDwonLoad();
  ASSERT_TRUE(settleUntil([&] { return host_->called("installApk"); }));
  EXPECT_TRUE(engine::files::readText(file()) == apk);
  EXPECT_EQ(seenRanges().back(), "bytes=" + std::to_string(kept) + "-");
  EXPECT_FALSE(engine::files::exists(file() + ".part"));
  EXPECT_FALSE(engine::files::exists(file() + ".partmeta"));
}

// One row of the table below. `ranges` lists the Range header expected for each package request in
// order; an empty string means that the request had none and asked for the whole file.
struct CheckedCase {
  const char* name;
  long sizeChange;    // added to the true size in the metadata
  bool wrongDigest;   // the metadata's digest is another file's
  const char* kept;   // bytes of a partial download left by an earlier run, or nullptr
  bool keptForThis;   // that partial download was for this metadata
  const char* toast;  // nullptr: installed
  std::vector<std::string> ranges;
};

class UpdateCheckedCaseTest : public UpdateCheckedDownloadTest, public ::testing::WithParamInterface<CheckedCase> {};

TEST_P(UpdateCheckedCaseTest, OnlyAPackageMatchingTheMetadataIsInstalled) {
  const CheckedCase& c = GetParam();
  describe(apk.size() + c.sizeChange, c.wrongDigest ? digestOf("another file") : digestOf(apk));
  if (c.kept) {
    // Leaves what an interrupted run would leave: the bytes in .part and, in .partmeta, the
    // metadata they were downloaded for. "{}" stands for any other metadata. The lock covers the
    // reading of `metadata` and is released before the app boots.
    ASSERT_TRUE(engine::files::writeAtomic(file() + ".part", std::string_view(c.kept)));
    std::lock_guard lock(m);
    ASSERT_TRUE(engine::files::writeAtomic(file() + ".partmeta", std::string_view(c.keptForThis ? metadata : "{}")));
  }
  ASSERT_TRUE(bootToDownload());
  if (c.toast) {
    ASSERT_TRUE(settleUntil([&] { return toasted(c.toast); }));
    EXPECT_FALSE(host_->called("installApk"));
    EXPECT_FALSE(engine::files::exists(file()));
  } else {
    ASSERT_TRUE(settleUntil([&] { return host_->called("installApk"); }));
    EXPECT_TRUE(engine::files::readText(file()) == apk);
  }
  // Holds for failures as well: a package of the wrong size or digest is thrown away, unlike one
  // cut by the network, whose part is kept for resuming.
  EXPECT_FALSE(engine::files::exists(file() + ".part"));
  EXPECT_FALSE(engine::files::exists(file() + ".partmeta"));
  EXPECT_EQ(seenRanges(), c.ranges);
}

// In the first row the metadata says 300005 bytes and 300000 arrive. In the last, the 11 bytes of
// "wrong bytes" belong to this metadata, so the download resumes with "bytes=11-"; the joined file
// fails the digest, and a second request fetches it whole. The third row's partial has other
// metadata and is dropped before any request, which leaves one whole download.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheckedCaseTest,
    ::testing::Values(
        CheckedCase{"SizeDiffers", 5, false, nullptr, false, "下载失败：安装包大小不符", {""}},
        CheckedCase{"DigestDiffers", 0, true, nullptr, false, "下载失败：安装包校验失败", {""}},
        CheckedCase{"PartialForOtherMetadataIsDropped", 0, false, "stale bytes", false, nullptr, {""}},
        CheckedCase{"ResumedOntoWrongBytesStartsOver", 0, false, "wrong bytes", true, nullptr, {"bytes=11-", ""}}),
    [](const ::testing::TestParamInfo<CheckedCase>& info) { return std::string(info.param.name); });

}  // namespace pinyin::test
