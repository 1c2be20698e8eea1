// Package downloads that take long: a cut transfer resumes from its temporary file while the
// host's version file is unchanged, and a slow host installs whatever the client's usual cap.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <mutex>

#include "content/PackageFetch.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"
#include "support/AppFixture.h"
#include "support/LoopbackServer.h"

namespace pinyin::test {

namespace {

// Runs checkVersionAndDownload as a routine of the world. `finished` turns true only once the
// co_await is over; the outcome is then read from `fetch`.
class Fetcher : public engine::Component {
 public:
  std::shared_ptr<PackageFetch> fetch;
  bool finished = false;
  void go(const std::string& name) {
    // A new PackageFetch for each run keeps the last run's outcome out of the next. `finished` is
    // cleared before the routine starts, so a routine that ended at once would not have its result
    // overwritten.
    fetch = std::make_shared<PackageFetch>();
    finished = false;
    startRoutine(run(name));
  }

 private:
  // `name` is taken by value because the routine outlives the call: go("24zh") makes a temporary
  // string, and a reference to it would dangle once go() has returned.
  engine::Routine run(std::string name) {
    co_await checkVersionAndDownload(&world(), name, fetch);
    finished = true;
  }
};

// The same seed gives the same bytes; the seeds used here differ at every position. With seed 1,
// byte 0 is 1, byte 1 is 132 and byte 7 is 151 (917 + 1 + 1, low eight bits). Without i / 7 the
// pattern would repeat every 256 bytes and could hide a part joined at a wrong offset.
std::string bodyOf(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 7 + static_cast<size_t>(seed)) & 0xff);
  return s;
}

std::string versionFor(int version, const std::string& body) {
  return "version=" + std::to_string(version) + "&sha256=" +
         engine::sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

}  // namespace

// A resource host serving one package: the whole of it (ranges honoured), cut after a number of
// bytes, or slowly; it records the Range header of every package request.
class PackageResumeTest : public AppFixture {
 protected:
  struct Host {
    std::mutex m;
    std::string version, body;
    size_t cutAfter = 0;  // 0: send everything
    bool slow = false;
    std::vector<std::string> ranges;
  };

  void configure(AppOptions& o) override {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(host.m);
      // Answered before the push_back below, so `ranges` holds package requests only.
      if (req.path == "/res/24zhVer.conf") return res.set_content(host.version, "text/plain");
      host.ranges.push_back(req.get_header_value("Range"));
      if (host.cutAfter == 0 && !host.slow) return res.set_content(host.body, "application/octet-stream");
      // The provider runs after this handler has returned and released the lock, when serve() may
      // already have replaced host.body. It therefore works on its own copy of the body and
      // settings.
      auto body = std::make_shared<std::string>(host.body);
      const size_t cut = host.cutAfter;
      const bool slow = host.slow;
      res.set_content_provider(body->size(), "application/octet-stream",
                               [body, cut, slow](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (cut && offset >= cut) return false;  // drop the connection
                                 // With a cut at 300000 and offset 290000, at most 10000 bytes go
                                 // out; the next call starts at the cut and drops the connection.
                                 // The check above also keeps the unsigned cut - offset from
                                 // wrapping.
                                 size_t n = std::min(length, cut ? cut - offset : length);
                                 if (slow) {  // about 200 KB/s
                                   std::this_thread::sleep_for(std::chrono::milliseconds(60));
                                   n = std::min<size_t>(n, 12000);
                                 }
                                 return sink.write(body->data() + offset, n);
                               });
    };
    server.routes().Get("/res/.*", serve);
    EXPECT_TRUE(server.start());
    o.resources = server.url("/res/");
  }
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    fetcher = world().createObject("fetcher")->addComponent<Fetcher>();
    world().dontDestroyOnLoad(&fetcher->object());
  }
  void TearDown() override {
    AppFixture::TearDown();
    server.stop();
  }
  std::string pkg() { return packageFile(world(), "24zh"); }
  // Steps the world until the fetch ends, giving up after 20000 frames. The transfer runs in real
  // time, so each frame also sleeps a millisecond; that makes the limit at least 20 seconds.
  void run() {
    fetcher->go("24zh");
    for (int i = 0; i < 20000 && !fetcher->finished; ++i) {
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher->finished);
  }
  // Clearing `ranges` makes the next ranges() cover only requests since this call. `slow` is left
  // as it was.
  void serve(int version, const std::string& body, size_t cutAfter) {
    std::lock_guard lock(host.m);
    host.version = versionFor(version, body);
    host.body = body;
    host.cutAfter = cutAfter;
    host.ranges.clear();
  }
  std::vector<std::string> ranges() {
    std::lock_guard lock(host.m);
    return host.ranges;
  }

  // Declared before the server, so it is destroyed after it: the handler uses `host` through
  // `this`.
  Host host;
  support::LoopbackServer<> server;
  Fetcher* fetcher = nullptr;
};

TEST_F(PackageResumeTest, ACutDownloadResumesOnlyWhileTheVersionFileIsUnchanged) {
  const std::string first = bodyOf(700000, 1), second = bodyOf(650000, 2);
  struct Case {
    const char* name;
    bool hostChanges;  // the host serves a new version file after the cut
  } cases[] = {{"same version file: resumed", false}, {"new version file: started over", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the second case would start with the package the first one installed.
    removePackage(world(), "24zh");
    serve(1, first, 300000);
    run();
    EXPECT_FALSE(fetcher->fetch->ready);
    EXPECT_FALSE(fetcher->fetch->error.empty());
    ASSERT_TRUE(engine::files::exists(pkg() + ".part"));
    const auto kept = std::filesystem::file_size(pkg() + ".part");
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, 300000u);
    EXPECT_FALSE(engine::files::exists(pkg()));

    const std::string& want = c.hostChanges ? second : first;
    serve(c.hostChanges ? 2 : 1, want, 0);
    log_->clear();
    run();
    EXPECT_TRUE(fetcher->fetch->ready) << fetcher->fetch->error;
    EXPECT_TRUE(engine::files::readText(pkg()) == want);
    EXPECT_TRUE(packageVerified(world(), "24zh"));
    EXPECT_FALSE(engine::files::exists(pkg() + ".part"));
    EXPECT_FALSE(engine::files::exists(pkg() + ".partver"));
    const auto seen = ranges();
    ASSERT_EQ(seen.size(), 1u);
    if (c.hostChanges) {
      EXPECT_EQ(seen[0], "");
    } else {
      // Offsets count from zero: with 300000 bytes kept, 0 to 299999 are there and the request
      // asks for "bytes=300000-".
      EXPECT_EQ(seen[0], "bytes=" + std::to_string(kept) + "-");
      EXPECT_TRUE(log_->contains("download resumed: 24zh from byte " + std::to_string(kept)));
    }
  }
}

TEST_F(PackageResumeTest, ASlowHostInstallsPastTheClientsUsualCap) {
  // At 12000 bytes per 60 ms, the 500000 bytes take 42 blocks, about 2.5 seconds, five times this
  // cap.
  engine::http(world()).setDefaultTimeout(0.5);
  const std::string body = bodyOf(500000, 3);
  serve(1, body, 0);
  {
    std::lock_guard lock(host.m);
    host.slow = true;
  }
  run();
  EXPECT_TRUE(fetcher->fetch->ready) << fetcher->fetch->error;
  EXPECT_TRUE(engine::files::readText(pkg()) == body);
}

// While the limit is set, no file of the process may grow past `bytes` (a write past it fails as
// on a full disk); the signal such a write raises is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Must come before the limit is lowered: by default SIGXFSZ ends the process, whereas ignored
    // it lets the write fail with an error.
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    // Only the soft limit changes. Lowering the hard one too would keep an unprivileged process
    // from raising it again in the destructor.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

TEST_F(PackageResumeTest, AFullDiskDuringAnUpdateKeepsTheStoredLesson) {
  const std::string stored = bodyOf(200000, 4), update = bodyOf(900000, 5);
  serve(1, stored, 0);
  run();
  ASSERT_TRUE(fetcher->fetch->ready) << fetcher->fetch->error;
  const std::string storedVersion = engine::files::readText(versionFile(world(), "24zh"));

  serve(2, update, 0);
  {
    // The stored 200000 bytes fit under this limit and the 900000 of the update do not. The limit
    // covers the whole process, so the block ends before the checks.
    FileSizeLimit full(400000);
    run();
  }
  EXPECT_TRUE(fetcher->fetch->storageFull) << fetcher->fetch->error;
  EXPECT_TRUE(fetcher->fetch->ready);  // the stored package still opens
  EXPECT_TRUE(engine::files::readText(pkg()) == stored);
  EXPECT_EQ(engine::files::readText(versionFile(world(), "24zh")), storedVersion);
  EXPECT_TRUE(packageVerified(world(), "24zh"));
  EXPECT_FALSE(engine::files::exists(pkg() + ".part"));
  EXPECT_FALSE(engine::files::exists(pkg() + ".partver"));

  // With room again, the next check installs the update.
  run();
  EXPECT_TRUE(fetcher->fetch->ready) << fetcher->fetch->error;
  EXPECT_FALSE(fetcher->fetch->storageFull);
  EXPECT_TRUE(engine::files::readText(pkg()) == update);
}

}  // namespace pinyin::test
