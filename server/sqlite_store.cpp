/*
 * Keeps users, their progress and phone codes in SQLite. The constructor opens the file,
 * configures the connection and creates the schema before any other method can run. Each public
 * method then locks mutex_, takes a cached statement from query(), binds and steps it, and copies
 * results out before the Query resets it. Private helpers take no lock: their callers hold it, or
 * are constructing or destroying the object. SQLite errors surface as std::runtime_error, and the
 * multi-statement transactions roll back first.
 */
#include "server/sqlite_store.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace pinyin::server {

namespace {

[[noreturn]] void fail(sqlite3 *db, const std::string &what) {
  throw std::runtime_error("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// mobile may be NULL, and a UNIQUE column accepts many NULLs, so users without a phone do not
// collide. users_by_star matches the leaderboard's ORDER BY, which can then be read without
// sorting. phone_codes has one row per mobile, so a new code replaces the old one.
constexpr const char *kSchemaV1 = R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  openid TEXT NOT NULL UNIQUE,
  source TEXT NOT NULL,
  nickname TEXT NOT NULL,
  url TEXT NOT NULL,
  mobile TEXT UNIQUE,
  star INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX users_by_star ON users (star DESC, id);
CREATE TABLE progress (
  user_id INTEGER PRIMARY KEY REFERENCES users (id),
  progress TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE phone_codes (
  mobile TEXT PRIMARY KEY,
  code TEXT NOT NULL,
  issued_at INTEGER NOT NULL,
  wrong_tries INTEGER NOT NULL
);
)sql";


} // namespace

// A cached prepared statement, reset and cleared when the query goes out of scope.
class SqliteStore::Query {
public:
  // Borrows stmt, which statements_ owns. Two live Query objects must not share a statement, as
  // they would share its bindings and position.
  Query(sqlite3 *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
  ~Query() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Query(const Query &) = delete;
  Query &operator=(const Query &) = delete;

  Query &bind(int index, const std::string &value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may die before the statement runs.
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Query &bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  // True while a row is available.
  bool step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
  }
  void run() {
    while (step()) {
    }
  }
  std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) {
    // The text must be fetched before its byte count, so that the count is for the UTF-8 form.
    // NULL reads as an empty string; isNull tells the two apart.
    auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  bool isNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  // The count belongs to the connection's last finished write, so read it under the same lock and
  // before another write.
  int changes() { return sqlite3_changes(db_); }
  User user() { return User{integer(0), text(1), text(2), text(3), integer(4)}; }

private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail(db_, "bind");
  }
  sqlite3 *db_;
  sqlite3_stmt *stmt_;
};

SqliteStore::SqliteStore(const std::string &path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and has to be closed.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("sqlite: cannot open " + path + ": " + message);
  }
  try {
    // Set first, so that the journal switch and the migration wait up to five seconds for another
    // connection's lock.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
    // SQLite keeps this setting per connection, so it is needed on every open for the REFERENCES
    // clause to be enforced.
    exec("PRAGMA foreign_keys = ON");
    migrate();
  } catch (...) {
    // The destructor does not run when a constructor throws.
    close();
    throw;
  }
}

SqliteStore::~SqliteStore() { close(); }

void SqliteStore::close() {
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto &[sql, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::exec(const char *sql) {
  char *error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + message);
  }
}

SqliteStore::Query SqliteStore::query(const char *sql) {
  // The key is the pointer, not the text, so sql must be a string literal or live as long as the
  // store. A buffer reused for other SQL would find the old statement.
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      fail(db_, "prepare");
    it = statements_.emplace(sql, stmt).first;
  }
  return Query(db_, it->second);
}

void SqliteStore::migrate() {
  // Takes the write lock before the version is read, so of two servers starting on a new file the
  // second waits and then finds version 1 instead of creating the tables again.
  exec("BEGIN IMMEDIATE");
  try {
    exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
      auto q = query("SELECT version FROM schema_version");
      if (q.step()) version = static_cast<int>(q.integer(0));
    }
    if (version > kSchemaVersion)
      throw std::runtime_error("sqlite: database schema " + std::to_string(version) +
                               " is newer than this server's " + std::to_string(kSchemaVersion));
    // No row leaves version at 0, which marks a new database. The tables and their version row
    // commit together.
    if (version == 0) {
      exec(kSchemaV1);
      query("INSERT INTO schema_version (version) VALUES (?1)").bind(1, std::int64_t{1}).run();
    }
    exec("COMMIT");
  } catch (...) {
    // Calls SQLite directly because exec() could throw here and replace the original error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

int SqliteStore::schemaVersion() {
  std::lock_guard lock(mutex_);
  // Declared after the lock, so q resets the statement before the mutex is released.
  auto q = query("SELECT version FROM schema_version");
  return q.step() ? static_cast<int>(q.integer(0)) : 0;
}

// The caller must hold mutex_, and sql must select id, openid, nickname, url, star in the order
// Query::user() reads them.
std::optional<User> SqliteStore::userWhere(const char *sql, const std::string &value) {
  auto q = query(sql);
  q.bind(1, value);
  if (!q.step()) return std::nullopt;
  return q.user();
}

std::optional<User> SqliteStore::findUser(const std::string &openid) {
  std::lock_guard lock(mutex_);
  return userWhere("SELECT id, openid, nickname, url, star FROM users WHERE openid = ?1", openid);
}

User SqliteStore::signIn(const NewUser &user, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // A returning user gets the new nickname and url but keeps star and created_at. If the stored
  // source differs, the WHERE skips the update and the row is returned as it stands.
  query("INSERT INTO users (openid, source, nickname, url, created_at) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (openid) DO UPDATE SET nickname = excluded.nickname, url = excluded.url "
        "WHERE users.source = excluded.source")
      .bind(1, user.openid)
      .bind(2, std::string(sourceName(user.source)))
      .bind(3, user.nickname)
      .bind(4, user.url)
      .bind(5, now)
      .run();
  auto found = userWhere("SELECT id, openid, nickname, url, star FROM users WHERE openid = ?1", user.openid);
  if (!found) throw std::runtime_error("sqlite: user vanished after sign-in");
  return *found;
}

User SqliteStore::phoneUser(const std::string &mobile, const std::string &openid,
                            const std::string &nickname, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // A known mobile keeps its row, so the returned openid and nickname can differ from the
  // arguments. An openid already used by another row is not covered by this conflict clause and
  // throws.
  query("INSERT INTO users (openid, source, nickname, url, mobile, created_at) "
        "VALUES (?1, 'phone', ?2, '', ?3, ?4) ON CONFLICT (mobile) DO NOTHING")
      .bind(1, openid)
      .bind(2, nickname)
      .bind(3, mobile)
      .bind(4, now)
      .run();
  auto found = userWhere("SELECT id, openid, nickname, url, star FROM users WHERE mobile = ?1", mobile);
  if (!found) throw std::runtime_error("sqlite: phone user vanished after sign-in");
  return *found;
}

std::vector<LeaderRow> SqliteStore::leaderboard(int limit) {
  std::lock_guard lock(mutex_);
  // Equal stars are ordered by lower id first. SQLite treats a negative limit as no limit.
  auto q = query("SELECT nickname, url, star FROM users ORDER BY star DESC, id LIMIT ?1");
  q.bind(1, std::int64_t{limit});
  std::vector<LeaderRow> rows;
  while (q.step()) rows.push_back(LeaderRow{q.text(0), q.text(1), q.integer(2)});
  return rows;
}

bool SqliteStore::saveProgress(const std::string &openid, const std::string &progress,
                               std::int64_t star, std::int64_t now) {
  std::lock_guard lock(mutex_);
  exec("BEGIN IMMEDIATE");
  try {
    std::int64_t userId = 0;
    {
      // One statement updates the star and yields the id needed below; no row means the openid is
      // unknown, and nothing is saved.
      auto q = query("UPDATE users SET star = ?2 WHERE openid = ?1 RETURNING id");
      q.bind(1, openid).bind(2, star);
      if (!q.step()) {
        exec("ROLLBACK");
        return false;
      }
      userId = q.integer(0);
      // Runs the statement to its end, since COMMIT fails while a write statement is still in
      // progress.
      q.run();
    }
    query("INSERT INTO progress (user_id, progress, updated_at) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (user_id) DO UPDATE SET progress = excluded.progress, updated_at = excluded.updated_at")
        .bind(1, userId)
        .bind(2, progress)
        .bind(3, now)
        .run();
    exec("COMMIT");
    return true;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

StoredProgress SqliteStore::loadProgress(const std::string &openid) {
  std::lock_guard lock(mutex_);
  // The LEFT JOIN separates two cases: an unknown openid gives no row and a default result, while
  // a user without saved progress gives a row with NULL progress and a valid star.
  auto q = query("SELECT u.id, u.star, p.progress FROM users u LEFT JOIN progress p ON p.user_id = u.id "
                 "WHERE u.openid = ?1");
  q.bind(1, openid);
  StoredProgress out;
  if (!q.step()) return out;
  out.userId = q.integer(0);
  out.star = q.integer(1);
  if (q.isNull(2)) {
    out.state = ProgressLookup::noRecord;
  } else {
    out.state = ProgressLookup::found;
    out.progress = q.text(2);
  }
  return out;
}

CodeIssue SqliteStore::issueCode(const std::string &mobile, const std::string &code, std::int64_t now,
                                 const CodePolicy &policy) {
  std::lock_guard lock(mutex_);
  // The WHERE enforces the resend wait within the write itself. With resendSeconds 60 and now
  // 1000, a code issued at 940 is replaced, but one from 941 changes no row and gives tooSoon.
  auto q = query("INSERT INTO phone_codes (mobile, code, issued_at, wrong_tries) VALUES (?1, ?2, ?3, 0) "
                 "ON CONFLICT (mobile) DO UPDATE SET code = excluded.code, issued_at = excluded.issued_at, "
                 "wrong_tries = 0 WHERE phone_codes.issued_at <= ?4");
  q.bind(1, mobile).bind(2, code).bind(3, now).bind(4, now - policy.resendSeconds).run();
  return q.changes() == 1 ? CodeIssue::issued : CodeIssue::tooSoon;
}

CodeCheck SqliteStore::checkCode(const std::string &mobile, const std::string &code, std::int64_t now,
                                 const CodePolicy &policy) {
  std::lock_guard lock(mutex_);
  // With lifetimeSeconds 300 and now 1000 this is 700: a code issued at 701 still counts, one
  // issued at 700 has expired.
  std::int64_t liveAfter = now - policy.lifetimeSeconds;
  std::int64_t tries = policy.maxWrongTries;
  {
    // Deleting the matching row checks and uses up the code in one step, so it is accepted once.
    // After maxWrongTries misses even the right code no longer matches.
    auto q = query("DELETE FROM phone_codes WHERE mobile = ?1 AND code = ?2 AND issued_at > ?3 "
                   "AND wrong_tries < ?4");
    q.bind(1, mobile).bind(2, code).bind(3, liveAfter).bind(4, tries).run();
    if (q.changes() == 1) return CodeCheck::accepted;
  }
  // Reached when nothing was accepted. A live code with tries left is charged one miss; no row
  // changed means there is no usable code, reported as none.
  auto q = query("UPDATE phone_codes SET wrong_tries = wrong_tries + 1 WHERE mobile = ?1 "
                 "AND issued_at > ?2 AND wrong_tries < ?3");
  q.bind(1, mobile).bind(2, liveAfter).bind(3, tries).run();
  return q.changes() == 1 ? CodeCheck::wrong : CodeCheck::none;
}

} // namespace pinyin::server
