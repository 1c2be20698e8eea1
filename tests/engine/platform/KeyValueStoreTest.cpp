/*
 * Exercises the SQLite-backed string store against real files in a temporary folder. Most tests
 * write through one instance and read through another, either opened later on the same file or
 * open beside it, so that what reached the disk is checked and not just what one object remembers.
 * The later tests damage or block the file and check the fallbacks: a fresh database with the old
 * one set aside, or values held in memory for the run. Log lines are captured to tell which path
 * was taken.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using test::TempFolder;

// The store holds the sign-in identity: its folder, the file and its journal are the
// user's alone, also when they were made readable to others before.
TEST(KeyValueStore, FolderAndFilesAreTheUsersAlone) {
  TempFolder tmp;
  // Keeps only the read, write and execute bits, so that special bits do not disturb the
  // comparison.
  auto mode = [](const std::filesystem::path& p) {
    return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
  };
  using std::filesystem::perms;
  // The first round leaves it to the store to create two levels of folders. The second starts from
  // a folder and file that others can read, which opening the store must tighten.
  for (bool existing : {false, true}) {
    auto folder = tmp / (existing ? "old" : "new/data");
    auto file = folder / "prefs.sqlite";
    if (existing) {
      std::filesystem::create_directories(folder);
      ASSERT_TRUE(files::writeAtomic(file, std::string_view()));
      // writeAtomic makes private files itself, as the end of this test checks, so the looser
      // modes have to be set by hand.
      std::filesystem::permissions(folder, static_cast<perms>(0755));
      std::filesystem::permissions(file, static_cast<perms>(0644));
    }
    KeyValueStore store(file);
    store.setString("openid", "o1");
    EXPECT_EQ(mode(folder), perms::owner_all) << folder;
    // Checked while the store is open and after a write, because SQLite normally removes the
    // "-wal" file when the last connection closes.
    for (const char* suffix : {"", "-wal"}) {
      auto f = file;
      f += suffix;
      ASSERT_TRUE(std::filesystem::exists(f)) << f;
      EXPECT_EQ(mode(f), perms::owner_read | perms::owner_write) << f;
    }
  }
  ASSERT_TRUE(files::writeAtomic(tmp / "more/package.tesmo", std::string_view("PK")));
  EXPECT_EQ(mode(tmp / "more"), perms::owner_all);
  EXPECT_EQ(mode(tmp / "more/package.tesmo"), perms::owner_read | perms::owner_write);
}

TEST(KeyValueStore, SetGetDeleteAndReopen) {
  TempFolder tmp;
  auto file = tmp / "prefs/store.db";
  {
    KeyValueStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.file(), file);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_FALSE(store.has("missing"));

    store.setString("name", "小明");
    store.setString("name", "小红");  // overwrite
    store.setString("empty", "");
    store.setString("", "empty key");
    store.setString("quote'; DROP TABLE kv; --", "v");  // bound, never spliced into SQL
    store.setString("gone", "x");
    store.deleteKey("gone");
    store.deleteKey("never there");

    // A stored empty string and a missing key both read as "", so only has() can tell them apart.
    EXPECT_TRUE(store.has("empty"));
    EXPECT_EQ(store.getString("empty"), "");
  }
  // Written through: a new instance on the same file sees everything.
  KeyValueStore store(file);
  EXPECT_EQ(store.getString("name"), "小红");
  EXPECT_TRUE(store.has("empty"));
  EXPECT_EQ(store.getString(""), "empty key");
  EXPECT_EQ(store.getString("quote'; DROP TABLE kv; --"), "v");
  EXPECT_FALSE(store.has("gone"));

  // The explicit length keeps the zero byte and what follows it. Without it the string would end
  // after "a".
  const std::string binary("a\0b", 3);
  store.setString("binary", binary);
  EXPECT_EQ(store.getString("binary"), binary);
}

TEST(KeyValueStore, ChangesAreVisibleToASecondConnectionAtOnce) {
  TempFolder tmp;
  KeyValueStore writer(tmp / "store.db");
  // Opened before the write, so the new value must come from the file and not from something
  // loaded at opening.
  KeyValueStore reader(tmp / "store.db");
  writer.setString("level", "3");
  EXPECT_EQ(reader.getString("level"), "3");
  writer.deleteAll();
  EXPECT_FALSE(reader.has("level"));
}

TEST(KeyValueStore, BatchWritesAllOrNothing) {
  TempFolder tmp;
  KeyValueStore store(tmp / "store.db");
  KeyValueStore reader(tmp / "store.db");
  store.setString("a", "old");
  EXPECT_TRUE(store.setStrings({{"a", "1"}, {"b", ""}, {"c", "小明"}}));
  // An empty batch counts as a success.
  EXPECT_TRUE(store.setStrings({}));
  EXPECT_EQ(reader.getString("a"), "1");
  EXPECT_TRUE(reader.has("b"));
  EXPECT_EQ(reader.getString("c"), "小明");

  // While another connection holds the write lock the batch fails as a whole.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((tmp / "store.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock right away, without having to change anything first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(store.setStrings({{"a", "2"}, {"d", "4"}}));
    // The failure comes at the start of the transaction, before a value is written, so "a" keeps
    // "1" and "d" does not appear.
    EXPECT_TRUE(log.contains("store: begin"));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(reader.getString("a"), "1");
  EXPECT_FALSE(reader.has("d"));
  EXPECT_TRUE(store.setStrings({{"a", "3"}}));  // the store goes on working
  EXPECT_EQ(reader.getString("a"), "3");
}

TEST(KeyValueStore, DeleteAllSurvivesReopen) {
  TempFolder tmp;
  {
    KeyValueStore store(tmp / "store.db");
    store.setString("a", "1");
    store.setString("b", "2");
    store.deleteAll();
    EXPECT_FALSE(store.has("a"));
    // A write after the wipe shows that the store is still usable and that the wipe does not reach
    // later values.
    store.setString("c", "3");
  }
  KeyValueStore store(tmp / "store.db");
  EXPECT_FALSE(store.has("a"));
  EXPECT_FALSE(store.has("b"));
  EXPECT_EQ(store.getString("c"), "3");
}

TEST(KeyValueStore, CorruptFileIsMovedAsideAndAFreshStoreWorks) {
  // A file that is not a database, and a real database with its pages overwritten.
  TempFolder tmp;
  auto broken = tmp / "broken.db";
  {
    KeyValueStore store(broken);
    // 200 values of 100 bytes spread the data over several pages, so there is content beyond the
    // first 4096 bytes to damage. Leaving the block closes the store before the file is read.
    for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  auto bytes = files::readBytes(broken);
  ASSERT_TRUE(bytes && bytes->size() > 8192);
  // The first 4096 bytes stay intact, so the file still begins like a database and the damage
  // shows only further in.
  for (size_t i = 4096; i < bytes->size(); ++i) (*bytes)[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(files::writeAtomic(broken, *bytes));

  // Empty contents mean that the file is used as it is, which here is the database damaged above.
  const std::pair<const char*, std::string> cases[] = {
      {"text.db", std::string(4096, 'z')},
      {"broken.db", ""},
  };
  for (const auto& [name, contents] : cases) {
    SCOPED_TRACE(name);
    auto file = tmp / name;
    if (!contents.empty()) {
      ASSERT_TRUE(files::writeAtomic(file, contents));
    }
    LogCapture log;
    {
      KeyValueStore store(file);
      EXPECT_TRUE(store.persistent());
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(log.contains("moved to"));
      // "key1" was in the damaged database, so its absence shows that the store started afresh.
      EXPECT_FALSE(store.has("key1"));
      store.setString("fresh", "yes");
    }
    KeyValueStore again(file);
    EXPECT_EQ(again.getString("fresh"), "yes");

    // Exactly one "<name>.corrupt-<unix time>".
    const std::string prefix = std::string(name) + ".corrupt-";
    int aside = 0;
    for (const auto& entry : tmp.listing()) {
      if (!entry.starts_with(prefix)) continue;
      auto stamp = entry.substr(prefix.size());
      // An empty stamp would pass the digits test below, since a search in an empty string finds
      // nothing, so it is ruled out here.
      EXPECT_FALSE(stamp.empty());
      // Names with something other than digits after the prefix are not counted.
      if (stamp.find_first_not_of("0123456789") == std::string::npos) ++aside;
    }
    EXPECT_EQ(aside, 1);
  }
}

TEST(KeyValueStore, UnusableLocationFallsBackToMemory) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "folder.db");  // a folder where the file should be
  LogCapture log;
  KeyValueStore store(tmp / "folder.db");
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(log.contains("in memory"));
  store.setString("k", "v");
  EXPECT_EQ(store.getString("k"), "v");
  // Only a damaged file is set aside; a folder in its place is left alone.
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "folder.db"));  // not moved aside
}

TEST(KeyValueStore, AFileThatCannotBeWrittenIsStillRead) {
  TempFolder tmp;
  {
    KeyValueStore store(tmp / "prefs.sqlite");
    store.setString("limit", "20");
    store.setString("u_id", "7");
  }
  LogCapture log;
  {
    // No file of the process may grow (as on a full disk) while the store opens.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the store can handle.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    // Only the soft limit is lowered, because an ordinary process may raise that again up to the
    // hard limit.
    none.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &none);
    KeyValueStore store(tmp / "prefs.sqlite");
    // Restored as soon as the store is open, since the limit holds for the whole process. The
    // signal handling comes back only after the limit is lifted.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getString("limit"), "20");
    EXPECT_EQ(store.getString("u_id"), "7");
    store.setString("limit", "30");  // kept for the run
    EXPECT_EQ(store.getString("limit"), "30");
  }
  EXPECT_EQ(log.count("reading its values"), 1u);
  KeyValueStore again(tmp / "prefs.sqlite");
  EXPECT_TRUE(again.persistent());
  // The file still has "20": the "30" set above lived only in the instance that could not write.
  EXPECT_EQ(again.getString("limit"), "20");
  EXPECT_EQ(again.getString("u_id"), "7");
}

}  // namespace
}  // namespace engine
