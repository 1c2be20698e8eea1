/*
 * Tests reading, atomic writing and removing files in a temporary folder, with failures forced on
 * purpose. A failed write must leave the old contents and no temp file behind, which the folder
 * listing shows. FileSizeLimit changes the limit and signal handling of the whole process, so it
 * is kept in a small scope.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(Files, WriteReadRemove) {
  TempFolder tmp;
  auto file = tmp / "a/b/c.txt";  // parent folders are created
  EXPECT_FALSE(files::exists(file));
  EXPECT_EQ(files::readText(file), "");
  // readText gives the same "" for a missing and an empty file; readBytes tells them apart with an
  // empty optional.
  EXPECT_FALSE(files::readBytes(file));

  ASSERT_TRUE(files::writeAtomic(file, std::string_view("first")));
  ASSERT_TRUE(files::writeAtomic(file, std::string_view("second")));
  EXPECT_TRUE(files::exists(file));
  EXPECT_EQ(files::readText(file), "second");

  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0};
  ASSERT_TRUE(files::writeAtomic(file, bytes));
  EXPECT_EQ(files::readBytes(file), bytes);

  EXPECT_TRUE(files::remove(file));
  EXPECT_FALSE(files::exists(file));
  EXPECT_TRUE(files::remove(file));  // already gone is fine
  // A default-built directory_iterator is the end iterator, so equality means the folder holds
  // nothing, not even a temp file.
  EXPECT_EQ(fs::directory_iterator(tmp / "a/b"), fs::directory_iterator());
}

TEST(Files, EmptyFileReadsAsEmptyNotMissing) {
  TempFolder tmp;
  ASSERT_TRUE(files::writeAtomic(tmp / "empty", std::string_view()));
  auto bytes = files::readBytes(tmp / "empty");
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->empty());
  EXPECT_FALSE(files::readBytes(tmp.path()));  // a folder is not a file
}

// Lowers the file size limit so that writes past it fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // SIGXFSZ ends the process by default; when it is ignored, the oversized write returns an
    // error that the code can handle.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    // Lowering just the soft limit lets the destructor raise it again without privileges.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

TEST(Files, FailedWriteKeepsOldFileAndLeavesNoTemp) {
  TempFolder tmp;
  auto file = tmp / "data.json";
  ASSERT_TRUE(files::writeAtomic(file, std::string_view("old")));

  LogCapture log;
  {
    FileSizeLimit limit(1024);
    std::vector<uint8_t> big(64 * 1024, 'x');
    EXPECT_FALSE(files::writeAtomic(file, big));
  }
  EXPECT_EQ(files::readText(file), "old");
  EXPECT_EQ(tmp.listing(), std::vector<std::string>{"data.json"});
  EXPECT_TRUE(log.contains("data.json"));

  // Rename over a folder fails after the temp file is complete.
  fs::create_directories(tmp / "taken/inside");
  EXPECT_FALSE(files::writeAtomic(tmp / "taken", std::string_view("new")));
  EXPECT_TRUE(fs::is_directory(tmp / "taken/inside"));
  EXPECT_EQ(tmp.listing(), (std::vector<std::string>{"data.json", "taken"}));
}

}  // namespace
}  // namespace engine
