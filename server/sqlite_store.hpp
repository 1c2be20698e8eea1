/*
 * Declares the Store implementation whose public methods share one connection and a cache of
 * prepared statements, both guarded by one mutex.
 */
#pragma once
// SQLite storage: one WAL-mode database file, one connection behind a mutex.
#include "server/store.hpp"

#include <mutex>
#include <unordered_map>

// Forward declarations keep sqlite3.h out of the files that include this header.
struct sqlite3;
struct sqlite3_stmt;

namespace pinyin::server {

class SqliteStore final : public Store {
public:
  explicit SqliteStore(const std::string &path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore &) = delete;
  SqliteStore &operator=(const SqliteStore &) = delete;

  int schemaVersion() override;
  std::optional<User> findUser(const std::string &openid) override;
  User signIn(const NewUser &user, std::int64_t now) override;
  User phoneUser(const std::string &mobile, const std::string &openid, const std::string &nickname,
                 std::int64_t now) override;
  std::vector<LeaderRow> leaderboard(int limit) override;
  bool saveProgress(const std::string &openid, const std::string &progress, std::int64_t star,
                    std::int64_t now) override;
  StoredProgress loadProgress(const std::string &openid) override;
  CodeIssue issueCode(const std::string &mobile, const std::string &code, std::int64_t now,
                      const CodePolicy &policy) override;
  CodeCheck checkCode(const std::string &mobile, const std::string &code, std::int64_t now,
                      const CodePolicy &policy) override;

  class Query;

private:
  // These helpers expect mutex_ to be held once the object is shared. They must not lock it
  // themselves, because std::mutex is not recursive.
  Query query(const char *sql);
  void exec(const char *sql);
  void migrate();
  void close();
  std::optional<User> userWhere(const char *sql, const std::string &value);

  std::mutex mutex_;
  sqlite3 *db_ = nullptr;
  // Owns the statements, keyed by the address of the SQL text. close() finalizes them before it
  // closes db_.
  std::unordered_map<const char *, sqlite3_stmt *> statements_;
};

} // namespace pinyin::server
