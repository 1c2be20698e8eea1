#pragma once
// PostgreSQL storage through libpq: a small pool of connections, so many request
// threads (and many server processes) can share one database.
#include <condition_variable>
#include <mutex>

#include "server/Store.h"

struct pg_conn;

namespace pinyin::server {

class PgStore final : public Store {
 public:
  // `conninfo` is a libpq connection string or URI.
  explicit PgStore(const std::string &conninfo, int connections = 4);
  ~PgStore() override;
  PgStore(const PgStore &) = delete;
  PgStore &operator=(const PgStore &) = delete;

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

  class Lease;

 private:
  pg_conn *acquire();
  void release(pg_conn *conn);
  void migrate();

  std::string conninfo_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<pg_conn *> idle_;
  std::vector<pg_conn *> all_;
};

}  // namespace pinyin::server
