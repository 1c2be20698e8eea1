// The version check and package download against a loopback resource host, files checked after.
#include <cctype>
#include <filesystem>

#include "content/PackageFetch.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

namespace {
// Runs one check the way the panel does and keeps the outcome.
class Fetcher : public engine::Component {
 public:
  // Shared with the running routine, which fills it in; the test reads ready and error from it
  // afterwards.
  std::shared_ptr<PackageFetch> fetch;
  bool finished = false;
  // Each check gets a new PackageFetch and a cleared flag, so the outcome of an earlier row cannot
  // pass for this one.
  void go(const std::string& name) {
    fetch = std::make_shared<PackageFetch>();
    finished = false;
    startRoutine(run(name));
  }

 private:
  // The name is taken by value: the routine outlives the call to go() and needs its own copy once
  // it has been suspended.
  engine::Routine run(std::string name) {
    co_await checkVersionAndDownload(&world(), name, fetch);
    // Says only that the check has ended, whether it succeeded or not; success is in fetch->ready.
    finished = true;
  }
};
}  // namespace

class PackageFetchTest : public AppFixture {
 protected:
  // The server is a member, so it is already constructed and has an address when the options are
  // filled in.
  void configure(AppOptions& o) override { o.resources = server.base() + "/res/"; }
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    fetcher = world().createObject("fetcher")->addComponent<Fetcher>();
    // Keeps the component, and with it the running routine, alive if a scene is loaded.
    world().dontDestroyOnLoad(&fetcher->object());
  }
  std::string pkg() { return packageFile(world(), "24zh"); }
  std::string ver() { return versionFile(world(), "24zh"); }
  // Runs one check to its end. The routine moves on with the frames, while the 1 ms sleeps leave
  // real time for the loopback transfer; 2000 rounds give it at least two seconds before the test
  // fails.
  void run() {
    fetcher->go("24zh");
    for (int i = 0; i < 2000 && !fetcher->finished; ++i) {
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher->finished);
  }
  TestServer server;
  Fetcher* fetcher = nullptr;
};

// Each row sets up the local files and the host's answers, runs one check, then compares
// readiness, the number of package requests and what is left on disk. A row with equal or older
// host versions must not request the package at all.
TEST_F(PackageFetchTest, VersionTable) {
  // Differs from the "old" bytes stored locally, so finding it on disk proves that the package was
  // replaced.
  const std::string body(200000, 'P');
  const std::string digest =
      engine::sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  struct Case {
    const char* name;
    std::optional<std::string> localPkg, localVer;  // files before
    int hostStatus;                                 // of the version file; 0: host unreachable
    std::string hostVer;
    size_t sendOnly = 0;  // 0: the whole body
    bool makeWriteFail = false;
    bool ready;
    // Counts requests, not successes: offline with only a version file, one request is made and
    // answered with 503, and the version file is gone afterwards.
    int packageRequests;
    std::optional<std::string> verAfter;  // nullopt: no version file afterwards
    bool pkgAfter;
  } cases[] = {
      {"no local files", {}, {}, 200, "version=3", {}, false, true, 1, "version=3", true},
      {"same version", "old", "version=3", 200, "version=3", {}, false, true, 0, "version=3", true},
      {"newer on the host", "old", "version=3", 200, "version=4", {}, false, true, 1, "version=4", true},
      {"older on the host", "old", "version=3", 200, "version=2", {}, false, true, 0, "version=3", true},
      {"package without version file", "old", {}, 200, "version=3", {}, false, true, 1, "version=3", true},
      {"offline with both files", "old", "version=3", 0, "", {}, false, true, 0, "version=3", true},
      {"offline with only the version file", {}, "version=3", 0, "", {}, false, false, 1, {}, false},
      {"interrupted download", {}, {}, 200, "version=5", 50000, false, false, 1, {}, false},
      {"digest mismatch", {}, {}, 200, "version=5&sha256=00ff", {}, false, false, 1, {}, false},
      {"digest matches, BOM and blanks trimmed",
       {},
       {},
       200,
       "\xEF\xBB\xBF version = 6 & sha256=" + digest + "\n",
       {},
       false,
       true,
       1,
       "\xEF\xBB\xBF version = 6 & sha256=" + digest + "\n",
       true},
      {"write failure", {}, {}, 200, "version=5", {}, true, false, 1, {}, false},
      {"unreadable host file counts as unreachable",
       "old",
       "version=3",
       200,
       "version=3&version=4",
       {},
       false,
       true,
       0,
       "version=3",
       true},
      {"unreadable local file means update",
       "old",
       "version=x",
       200,
       "version=1",
       {},
       false,
       true,
       1,
       "version=1",
       true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows share one data folder, so the package, its version file and any partial download are
    // cleared first.
    engine::files::remove(pkg());
    engine::files::remove(ver());
    std::filesystem::remove_all(pkg() + ".part");
    std::filesystem::remove_all(pkg() + ".partver");
    if (c.localPkg) engine::files::writeAtomic(pkg(), *c.localPkg);
    if (c.localVer) engine::files::writeAtomic(ver(), *c.localVer);
    // A directory in the version file's place keeps a file from being put there, so the install
    // fails after a good download.
    if (c.makeWriteFail) std::filesystem::create_directories(ver());
    // The handler holds this by reference, so each row installs a new handler together with its
    // new counter.
    int packageRequests = 0;
    server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path == "/res/24zhVer.conf") {
        // Status 0 is played by a 503 for both files; the server itself stays up and answers.
        if (c.hostStatus == 0) return {503, "down", "text/plain"};
        return {c.hostStatus, c.hostVer, "text/plain"};
      }
      if (r.path == "/res/24zh.tesmo") {
        ++packageRequests;
        if (c.hostStatus == 0) return {503, "down", "text/plain"};
        TestServer::Reply reply{200, body, "application/octet-stream"};
        // In the interrupted row 50000 of the 200000 bytes are sent, so the transfer is cut a
        // quarter of the way in.
        if (c.sendOnly) reply.sendOnly = c.sendOnly;
        return reply;
      }
      return {404, "", "text/plain"};
    });
    run();
    EXPECT_EQ(fetcher->fetch->ready, c.ready) << fetcher->fetch->error;
    EXPECT_EQ(packageRequests, c.packageRequests);
    EXPECT_EQ(engine::files::exists(pkg()), c.pkgAfter);
    // Without a request the stored package stays as it was, so only a downloaded one is compared
    // with the body.
    if (c.pkgAfter && c.packageRequests > 0) {
      EXPECT_TRUE(engine::files::readText(pkg()) == body);
    }
    if (c.verAfter) {
      // Compared byte for byte: the host's text is stored as sent, with BOM and blanks, though
      // they are ignored when it is read.
      EXPECT_EQ(engine::files::readText(ver()), *c.verAfter);
    } else {
      EXPECT_FALSE(engine::files::exists(ver()));
    }
    // Only a cut transfer keeps what arrived, for the next check to resume.
    EXPECT_EQ(engine::files::exists(pkg() + ".part"), c.sendOnly != 0);
    // Also removes the directory made for the write failure row, so the next row can store a file
    // there.
    std::filesystem::remove_all(ver());
  }
}

// What the host's version file says against what is stored: a package is downloaded only against
// a readable version file, and a stored one counts only when its digest matches the local file.
TEST_F(PackageFetchTest, DigestsAndJunkVersionFiles) {
  // Both bodies are 5000 bytes long, so the size cannot tell them apart and only the digest can.
  const std::string body(5000, 'Q'), other(5000, 'R');
  auto digestOf = [](const std::string& s) {
    return engine::sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
  };
  std::string upper = digestOf(body);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Serves as the local version file and, in one row, as the host's answer too. Both sides then
  // say version 2, so only the failed digest of the stored bytes can cause the new download.
  const std::string good = "version=2&sha256=" + digestOf(body);
  struct Case {
    const char* name;
    // Takes precedence over stored2 when true. The row with 4294967296, which is 2^32 and one more
    // than 32 unsigned bits hold, expects no request: the number is refused, not taken as newer
    // than 2.
    bool stored;          // a verified copy of body is stored with `good` as its version file
    std::string stored2;  // else these package bytes are stored under `good` (empty: nothing)
    std::string hostVer;
    bool ready;
    int packageRequests;
  } cases[] = {
      {"upper-case digest accepted", false, "", "version=2&sha256=" + upper, true, 1},
      {"letters only, nothing stored", false, "", "abcdefgh", false, 0},
      {"repeated key, nothing stored", false, "", "version=1&version=2", false, 0},
      {"overflowing number, nothing stored", false, "", "version=99999999999999999999", false, 0},
      {"empty, nothing stored", false, "", "", false, 0},
      {"letters only, verified copy opens offline", true, "", "abcdefgh", true, 0},
      {"overflowing number, verified copy opens offline", true, "", "version=4294967296", true, 0},
      {"stored bytes fail the local digest: fetched again", false, other, good, true, 1},
      {"stored bytes fail the local digest, host junk: refused", false, other, "&&&", false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    removePackage(world(), "24zh");
    if (c.stored || !c.stored2.empty()) {
      engine::files::writeAtomic(pkg(), c.stored ? body : c.stored2);
      engine::files::writeAtomic(ver(), good);
    }
    // Leftovers of an install that was stopped.
    engine::files::writeAtomic(pkg() + ".part", std::string(3000, 'p'));
    // These are written for every row, also those that expect no package request, so the cleanup
    // cannot depend on a download taking place.
    engine::files::writeAtomic(ver() + ".tmp-1-2", std::string("version=9"));
    engine::files::writeAtomic(pkg() + ".tmp-3-4", std::string("x"));
    engine::files::writeAtomic(pkg() + ".partver.tmp-5-6", std::string("version=9"));
    int packageRequests = 0;
    server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
      if (r.path == "/res/24zhVer.conf") return {200, c.hostVer, "text/plain"};
      if (r.path == "/res/24zh.tesmo")
        return ++packageRequests, TestServer::Reply{200, body, "application/octet-stream"};
      return {404, "", "text/plain"};
    });
    run();
    EXPECT_EQ(fetcher->fetch->ready, c.ready) << fetcher->fetch->error;
    EXPECT_EQ(packageRequests, c.packageRequests);
    // Holds for fetched and kept packages alike: the bytes are the body and agree with the version
    // file beside them. Refused rows skip this and are checked only for leftovers.
    if (c.ready) {
      EXPECT_TRUE(engine::files::readText(pkg()) == body);
      EXPECT_TRUE(packageVerified(world(), "24zh"));
    }
    // The partial file must go too: its 3000 bytes of 'p' are no beginning of the body, so
    // resuming from them would spoil the package.
    for (auto* left : {".part", ".tmp-3-4", ".partver.tmp-5-6"})
      EXPECT_FALSE(engine::files::exists(pkg() + left)) << left;
    EXPECT_FALSE(engine::files::exists(ver() + ".tmp-1-2"));
  }
}

}  // namespace pinyin::test
