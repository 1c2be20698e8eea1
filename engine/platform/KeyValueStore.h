#pragma once
// String key-value store in one SQLite file (WAL mode). Every change is committed at once;
// setStrings commits several together.
// Errors are logged, never thrown; a store that cannot use its file keeps working in memory,
// starting from the file's values when the file can still be read (a full disk, say).
// Use from one thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Creates folders and the file as needed. A file that is not a database, or fails the
  // integrity check, is renamed to "<file>.corrupt-<unix time>" and a fresh store started.
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // "" when missing.
  std::string getString(std::string_view key) const;
  bool has(std::string_view key) const;
  void setString(std::string_view key, std::string_view value);
  // Sets every entry in one transaction, so even a crash leaves all of them or none. False
  // (and nothing changed) when the write fails.
  bool setStrings(const std::vector<std::pair<std::string, std::string>>& entries);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Counts calls that may have changed something; a reader caching a value re-reads it only
  // when this has moved.
  uint64_t revision() const { return revision_; }

  const std::filesystem::path& file() const { return file_; }
  // False when the file could not be opened for writing and the store lives in memory only.
  bool persistent() const { return persistent_; }

 private:
  enum class OpenResult { Ok, Corrupt, Failed };
  OpenResult openAt(const std::string& target);
  void moveAside();
  // Copies every entry of the database file at path into the open store; false when it cannot be read.
  bool copyFrom(const std::string& path);
  void closeDb();
  bool run(sqlite3_stmt* stmt, const char* what) const;
  void logError(const char* what) const;

  std::filesystem::path file_;
  uint64_t revision_ = 0;
  bool persistent_ = false;
  std::string corruption_;  // why the last open found the file unusable
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
