// An update install killed at each of its renames in turn (strace injects SIGKILL into a child
// process that installs against a loopback host); after every kill the data folder is checked:
// a package that counts as present is the one its version file describes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "content/PackageFetch.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"
#include "net/utils.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

namespace {
const char* kDirVar = "PINYIN_INSTALL_CHILD_DIR";
const char* kUrlVar = "PINYIN_INSTALL_CHILD_URL";

std::string digestOf(const std::string& s) {
  return engine::sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

class Installer : public engine::Component {
 public:
  std::shared_ptr<PackageFetch> fetch = std::make_shared<PackageFetch>();
  bool finished = false;
  void go() { startRoutine(run()); }

 private:
  engine::Routine run() {
    co_await checkVersionAndDownload(&world(), "24zh", fetch);
    finished = true;
  }
};
}  // namespace

class InstallKill : public AppFixture {
 protected:
  void configure(AppOptions& o) override {
    if (const char* dir = std::getenv(kDirVar)) {
      o.dataDir = dir;
      o.resources = std::string(std::getenv(kUrlVar)) + "/res/";
    }
  }
};

// The child: one update check and install in the given data folder.
TEST_F(InstallKill, Child) {
  if (!std::getenv(kDirVar)) GTEST_SKIP() << "run by InstallKill.EveryRenameLeavesAConsistentFolder";
  boot();
  auto* installer = world().createObject("installer")->addComponent<Installer>();
  world().dontDestroyOnLoad(&installer->object());
  installer->go();
  for (int i = 0; i < 20000 && !installer->finished; ++i) {
    step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(installer->finished);
  EXPECT_TRUE(installer->fetch->ready) << installer->fetch->error;
}

TEST_F(InstallKill, EveryRenameLeavesAConsistentFolder) {
  if (std::system("strace -qq -o /dev/null -e trace=none true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace cannot trace here";
  TestServer server;
  const std::string oldBytes(40000, 'o'), newBytes(60000, 'n');
  const std::string oldVer = "version=1&sha256=" + digestOf(oldBytes),
                    newVer = "version=2&sha256=" + digestOf(newBytes);
  server.onRequest([&](const TestServer::Request& r) -> TestServer::Reply {
    if (r.path == "/res/24zhVer.conf") return {200, newVer, "text/plain"};
    if (r.path == "/res/24zh.tesmo") return {200, newBytes, "application/octet-stream"};
    return {404, "", "text/plain"};
  });
  const std::string pkg = packageFile(world(), "24zh"), ver = versionFile(world(), "24zh");
  setenv(kDirVar, dataDir_.c_str(), 1);
  setenv(kUrlVar, server.base().c_str(), 1);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string childLog = (dataDir_ / "child.log").string();
  // The child's own temporary folders stay inside ours: a killed child cannot remove them.
  const std::string childTmp = (dataDir_ / "tmp").string();
  std::filesystem::create_directories(childTmp);

  int killedBetween = 0;  // kills that left the new version file over the old package
  bool completed = false;
  for (int n = 1; n <= 80 && !completed; ++n) {
    SCOPED_TRACE("kill at rename " + std::to_string(n));
    removePackage(world(), "24zh");
    engine::files::writeAtomic(pkg, oldBytes);
    engine::files::writeAtomic(ver, oldVer);
    // LeakSanitizer cannot run under ptrace.
    std::string cmd = "TMPDIR='" + childTmp +
                      "' ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 -e "
                      "inject=rename,renameat,renameat2:signal=SIGKILL:when=" +
                      std::to_string(n) + " '" + self + "' --gtest_filter=InstallKill.Child >'" + childLog + "' 2>&1";
    int status = std::system(cmd.c_str());
    completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    std::string bytes = engine::files::readText(pkg), version = engine::files::readText(ver);
    if (!engine::files::exists(pkg)) bytes.clear();
    if (packageVerified(world(), "24zh")) {
      // Present means the bytes are the ones the version file names.
      EXPECT_TRUE((bytes == oldBytes && version == oldVer) || (bytes == newBytes && version == newVer));
    }
    killedBetween += bytes == oldBytes && version == newVer;
  }
  unsetenv(kDirVar);
  unsetenv(kUrlVar);
  ASSERT_TRUE(completed) << "the install finished once no rename was killed\n" << engine::files::readText(childLog);
  EXPECT_TRUE(packageVerified(world(), "24zh"));
  EXPECT_TRUE(engine::files::readText(pkg) == newBytes);
  EXPECT_EQ(killedBetween, 1) << "one kill fell between the version file and the package";
}

}  // namespace pinyin::test
