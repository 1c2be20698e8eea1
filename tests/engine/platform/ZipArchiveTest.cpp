/*
 * Writes archives with ZipWriter into a temporary folder and reads them back with ZipArchive. An
 * archive can be opened only after the writer's close has succeeded, so the tests close first and
 * then compare names and bytes. Entry names are checked on both sides: the writer refuses unsafe
 * ones, and the reader hides those that libzip was made to store directly.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/ZipArchive.h"

namespace engine {
namespace {

using test::TempFolder;

// The span only points at the text, so the text must outlive it; the string literals used here do.
std::span<const uint8_t> bytesOf(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(ZipArchive, RoundTrip) {
  TempFolder tmp;
  // Nothing here creates "out", so the writer has to make the missing parent folder.
  auto file = tmp / "out/pack.zip";
  std::vector<uint8_t> big(200000);
  // The pattern repeats every 251 bytes, which fits no power-of-two block size, so blocks swapped
  // or repeated at such a size would not compare equal.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 251);
  {
    ZipWriter writer(file);
    EXPECT_TRUE(writer.add("config.json", bytesOf("{\"a\":1}")));
    EXPECT_TRUE(writer.add("images/拼音.png", big));
    EXPECT_TRUE(writer.add("empty.txt", {}));
    EXPECT_FALSE(writer.add("config.json", bytesOf("again")));  // repeated name
    std::string error;
    ASSERT_TRUE(writer.close(&error)) << error;
    // A successful close is final: later entries and a second close are both turned down.
    EXPECT_FALSE(writer.add("late.txt", bytesOf("x")));
    EXPECT_FALSE(writer.close());
  }
  std::string error;
  auto zip = ZipArchive::open(file, &error);
  ASSERT_TRUE(zip) << error;
  // Names come back in the order they were added, and the refused repeat leaves no second
  // "config.json".
  EXPECT_EQ(zip->entries(), (std::vector<std::string>{"config.json", "images/拼音.png", "empty.txt"}));
  EXPECT_TRUE(zip->has("images/拼音.png"));
  EXPECT_FALSE(zip->has("images"));
  EXPECT_FALSE(zip->has("missing.txt"));
  EXPECT_EQ(zip->read("images/拼音.png"), big);
  auto config = zip->read("config.json");
  ASSERT_TRUE(config);
  EXPECT_EQ(std::string(config->begin(), config->end()), "{\"a\":1}");
  // An empty entry reads as a present but empty vector, which differs from the missing value that
  // an unknown name gives.
  EXPECT_EQ(zip->read("empty.txt"), std::vector<uint8_t>{});
  EXPECT_FALSE(zip->read("missing.txt"));
}

TEST(ZipArchive, EmptyWriterStillWritesAnArchive) {
  TempFolder tmp;
  ZipWriter writer(tmp / "empty.zip");
  ASSERT_TRUE(writer.close());
  auto zip = ZipArchive::open(tmp / "empty.zip");
  ASSERT_TRUE(zip);
  EXPECT_TRUE(zip->entries().empty());
}

TEST(ZipArchive, OpenFailuresExplainThemselves) {
  TempFolder tmp;
  ASSERT_TRUE(files::writeAtomic(tmp / "not.zip", std::string_view("this is plain text, not an archive")));
  for (const char* name : {"not.zip", "missing.zip"}) {
    std::string error;
    EXPECT_FALSE(ZipArchive::open(tmp / name, &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST(ZipArchive, UnsafeNamesAreRefused) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.txt", true},        {"dir/a.txt", true}, {"a..b/c", true},  {"...", true},
      {"..", false},          {"../a.txt", false}, {"a/../b", false}, {"a/..", false},
      {"/etc/passwd", false}, {"a\\..\\b", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeEntryName(c.name), c.safe) << c.name;

  TempFolder tmp;
  ZipWriter writer(tmp / "t.zip");
  // The same table goes through the writer. A refused name must not spoil the archive, since close
  // still has to succeed afterwards.
  for (const auto& c : cases) {
    EXPECT_EQ(writer.add(c.name, bytesOf("x")), c.safe) << c.name;
  }
  EXPECT_FALSE(writer.add("folder/", bytesOf("x")));
  ASSERT_TRUE(writer.close());
}

TEST(ZipArchive, UnsafeEntriesInAForeignArchiveAreHidden) {
  // Built with libzip directly, as another tool might have.
  TempFolder tmp;
  auto file = tmp / "evil.zip";
  {
    int code = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    // libzip reads the buffer when the archive is closed and does not copy it here, so the bytes
    // must live until zip_close.
    static const char text[] = "x";
    for (const char* name : {"ok.txt", "../escape.txt", "/abs.txt"})
      ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, text, 1, 0), 0), 0) << name;
    ASSERT_GE(zip_dir_add(z, "dir", 0), 0);
    ASSERT_EQ(zip_close(z), 0);
  }
  auto zip = ZipArchive::open(file);
  ASSERT_TRUE(zip);
  // The folder entry is left out as well as the two unsafe names.
  EXPECT_EQ(zip->entries(), std::vector<std::string>{"ok.txt"});
  EXPECT_FALSE(zip->has("../escape.txt"));
  EXPECT_FALSE(zip->read("../escape.txt"));
  EXPECT_FALSE(zip->read("/abs.txt"));
  EXPECT_TRUE(zip->read("ok.txt"));
}

}  // namespace
}  // namespace engine
