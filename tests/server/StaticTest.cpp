// Static files under /res/ and the pages under /pages/.
#include <gtest/gtest.h>

#include "Support.h"

namespace pinyin::server::test {
namespace {

namespace fs = std::filesystem;

// Runs a server over a temporary content folder and checks the status codes, headers and bytes
// that come back for files, byte ranges and built-in pages. The constructor fills the folder with
// the ordinary, empty, hidden and linked files that the tests ask for, then starts the server on
// it. The tests send most requests through get(), which leaves escaped dots and slashes as they
// are. The fixture is built anew for each test, so a page added by one does not reach another.
class ServerStatic : public ::testing::Test {
 protected:
  ServerStatic() {
    writeFile(content_ / "01aVer.conf", "version=3");
    writeFile(content_ / "01a.tesmo", package_);
    writeFile(content_ / "packageForWeixin/output-metadata.json", R"({"elements":[{"versionName":"1.2.0"}]})");
    writeFile(content_ / "packageForWeixin/launcher-release.apk", "PK-apk");
    writeFile(content_ / ".hidden", "secret");
    writeFile(content_ / "empty.txt", "");
    writeFile(outside_ / "secret.txt", "outside");
    // The link's own name lies inside the content folder, so a check of the path text alone would
    // pass it; only resolving the link shows that it leads outside.
    fs::create_symlink(outside_ / "secret.txt", content_ / "link.txt");
    server_ = std::make_unique<TestServer>(ServerSetup{.content = content_.path()});
  }

  httplib::Result get(const std::string &path, httplib::Headers headers = {}) {
    auto client = server_->client();
    client.set_url_encode(false);  // send paths exactly as written
    return client.Get(path, headers);
  }

  // Both folders are declared before server_, so the server is destroyed first, while they still
  // exist.
  TempDir content_;
  TempDir outside_;
  // 36 bytes long, offsets 0 to 35. Keep the length in mind when changing it, since the merging
  // cases below contain fixed numbers.
  const std::string package_ = "PK\x03\x04 lesson package bytes 0123456789";
  std::unique_ptr<TestServer> server_;
};

TEST_F(ServerStatic, ServesFilesWithLengthAndType) {
  struct Case {
    std::string path, type, body;
  };
  const std::vector<Case> cases = {
      {"/res/01aVer.conf", "text/plain; charset=utf-8", "version=3"},
      {"/res/01a.tesmo", "application/octet-stream", package_},
      // The update metadata is asked for with two slashes after the resource base.
      {"/res//packageForWeixin/output-metadata.json", "application/json", R"({"elements":[{"versionName":"1.2.0"}]})"},
      {"/res//packageForWeixin/launcher-release.apk", "application/vnd.android.package-archive", "PK-apk"},
      {"/res/empty.txt", "text/plain; charset=utf-8", ""},
  };
  for (const Case &c : cases) {
    auto res = get(c.path);
    // ASSERT ends the test here, because a failed request has no response to read through res.
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->body, c.body) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.body.size())) << c.path;
  }
  // HEAD must announce the full length of the file while sending no body.
  auto head = server_->client().Head("/res/01a.tesmo");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(package_.size()));
  EXPECT_EQ(head->body, "");
}

TEST_F(ServerStatic, RangeRequests) {
  const std::string size = std::to_string(package_.size());
  const std::size_t last = package_.size() - 1;
  struct Case {
    std::string range;
    int status;
    std::string body, contentRange;
  };
  // With 36 bytes, -4 means the last four, 32-35, and an end of 100000 is cut to 35. A start of 36
  // lies just past the last byte and gives 416 with the size alone.
  const std::vector<Case> cases = {
      {"bytes=0-3", 206, package_.substr(0, 4), "bytes 0-3/" + size},
      {"bytes=5-", 206, package_.substr(5), "bytes 5-" + std::to_string(last) + "/" + size},
      {"bytes=-4", 206, package_.substr(package_.size() - 4),
       "bytes " + std::to_string(last - 3) + "-" + std::to_string(last) + "/" + size},
      {"bytes=4-100000", 206, package_.substr(4), "bytes 4-" + std::to_string(last) + "/" + size},
      {"bytes=" + size + "-", 416, "", "bytes */" + size},
      {"bytes=9-2", 416, "", ""},
  };
  for (const Case &c : cases) {
    auto res = get("/res/01a.tesmo", {{"Range", c.range}});
    ASSERT_TRUE(res) << c.range;
    EXPECT_EQ(res->status, c.status) << c.range;
    if (c.status == 206) {
      EXPECT_EQ(res->body, c.body) << c.range;
      EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.body.size())) << c.range;
    }
    // An empty contentRange means that the header is not checked, as for the backward range 9-2.
    if (!c.contentRange.empty()) {
      EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.range;
    }
  }
}

// Overlapping and touching ranges are merged, and ranges still apart get the whole file:
// a request cannot make a reply larger than the file by asking for parts of it many times.
TEST_F(ServerStatic, ManyRangesGiveTheFileOnce) {
  const std::string size = std::to_string(package_.size());
  std::string again = "bytes=0-";
  // Together 2000 copies of the whole file, which would be 72000 bytes if each were answered
  // separately.
  for (int i = 1; i < 2000; ++i) again += ",0-";
  std::string apart = "bytes=0-0";
  // The offsets run through the even numbers from 0 to 28 again and again. One byte always lies
  // between two different ranges, so they never touch and cannot merge into one.
  for (int i = 1; i < 200; ++i) apart += "," + std::to_string(2 * i % 30) + "-" + std::to_string(2 * i % 30);
  struct Case {
    std::string range;
    int status;
    std::string body, contentRange;
  };
  // In the third case -30 means 6-35, which overlaps 4-7 and completes the file as a single range,
  // hence 206. In the fourth, -3 means 33-35, which stays apart from the merged 0-5, hence 200
  // with everything.
  const std::vector<Case> cases = {
      {again, 206, package_, "bytes 0-" + std::to_string(package_.size() - 1) + "/" + size},
      {"bytes=0-3,2-5,4-7", 206, package_.substr(0, 8), "bytes 0-7/" + size},
      {"bytes=0-3,4-7,-30", 206, package_, "bytes 0-" + std::to_string(package_.size() - 1) + "/" + size},
      {"bytes=0-3,2-5,-3", 200, package_, ""},
      {apart, 200, package_, ""},
  };
  for (const Case &c : cases) {
    auto res = get("/res/01a.tesmo", {{"Range", c.range}});
    ASSERT_TRUE(res) << c.range.substr(0, 40);
    EXPECT_EQ(res->status, c.status) << c.range.substr(0, 40);
    EXPECT_EQ(res->body, c.body) << c.range.substr(0, 40);
    // Checked in every case here, so an empty value means that a 200 reply must carry no
    // Content-Range.
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.range.substr(0, 40);
  }
}

TEST_F(ServerStatic, NothingOutsideTheContentFolder) {
  // In these paths %2e is a dot, %2f a slash and %00 a zero byte. The last path would open the
  // existing 01aVer.conf if the decoded name were cut at the zero byte.
  const std::vector<std::string> paths = {
      "/res/../" + outside_.path().filename().string() + "/secret.txt",
      "/res/%2e%2e/%2e%2e/etc/passwd",
      "/res/packageForWeixin/..%2f..%2fetc%2fpasswd",
      "/res/link.txt",            // a link that leads outside
      "/res/.hidden",             // hidden files
      "/res/packageForWeixin",    // folders are not listed
      "/res/packageForWeixin/",   //
      "/res/",                    //
      "/res/missing.conf",        //
      "/res/01aVer.conf%00.txt",  //
  };
  for (const std::string &path : paths) {
    auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // The first text is the content of secret.txt, the second is how a passwd file usually begins.
    EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    EXPECT_EQ(res->body.find("root:"), std::string::npos) << path;
  }
}

TEST_F(ServerStatic, BuiltInPagesAndTheirOverride) {
  // The list holds plain C strings; the std::string loop variable is what lets the page name be
  // joined with +.
  for (const std::string page : {"privacy.html", "user.html"}) {
    auto res = get("/pages/" + page);
    ASSERT_TRUE(res) << page;
    EXPECT_EQ(res->status, 200) << page;
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(res->body.find("<title>"), std::string::npos) << page;
  }
  auto avatar = get("/pages/avatar.png");
  ASSERT_TRUE(avatar);
  EXPECT_EQ(avatar->get_header_value("Content-Type"), "image/png");
  // The eight bytes of the PNG signature, which show that the body is an image and not just
  // labelled as one.
  EXPECT_EQ(avatar->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(get("/pages/other.html")->status, 404);
  // This file exists one level above pages, so the 404 shows that the route does not climb out.
  EXPECT_EQ(get("/pages/../01aVer.conf")->status, 404);

  // Written while the server runs and after the built-in page was already served, so the override
  // must take effect without a restart.
  writeFile(content_ / "pages/privacy.html", "<p>ours</p>");
  EXPECT_EQ(get("/pages/privacy.html")->body, "<p>ours</p>");
}

// Without a content folder, resources give 404 but the built-in pages still work.
TEST(ServerStaticNoContent, EveryResourceIsMissing) {
  TestServer server;
  EXPECT_EQ(server.client().Get("/res/01aVer.conf")->status, 404);
  EXPECT_EQ(server.client().Get("/pages/user.html")->status, 200);
}

}  // namespace
}  // namespace pinyin::server::test
