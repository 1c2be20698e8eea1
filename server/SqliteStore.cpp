/*
 * Stores users, progress and phone codes in one SQLite file. Writes go through a single connection
 * under a mutex, while reads borrow connections from a pool and can run side by side. Progress
 * uploads are handed to a queue whose callback commits a whole batch in one transaction. Each
 * connection caches its prepared statements, and a query object borrows one and resets it when it
 * goes out of scope. The constructor prepares the file, opens the writer and brings the schema up
 * before any reader is opened.
 */
#include "server/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <unordered_map>

namespace pinyin::server {

namespace {

// The message belongs to the latest call on the handle, so this must run before anything else uses
// `db`.
[[noreturn]] void fail(sqlite3 *db, const std::string &what) {
  throw std::runtime_error("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Run only on a database with no recorded version, so an edit here does not reach existing files.
// `mobile` may be NULL in many rows, as UNIQUE does not compare NULLs. The index on star and id
// has the same order as the leaderboard.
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

}  // namespace

// A cached prepared statement, reset and cleared when the query goes out of scope.
class SqliteStore::Query {
 public:
  // The statement stays owned by the connection. Two live queries with the same SQL on one
  // connection would share it and disturb each other, so a query should be gone before its text is
  // used again.
  Query(sqlite3 *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
  ~Query() {
    // Without the reset a SELECT left after its first row would keep its read snapshot open, and
    // the next bind on the cached statement would fail.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Query(const Query &) = delete;
  Query &operator=(const Query &) = delete;

  Query &bind(int index, const std::string &value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporary strings can be bound.
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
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
    // NULL becomes an empty string, so callers that must tell them apart ask isNull first. The
    // length comes from SQLite, which keeps any zero bytes inside the text.
    auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  bool isNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  // Counts rows of the latest finished INSERT, UPDATE or DELETE on the connection, so it must be
  // read before another write runs there.
  int changes() { return sqlite3_changes(db_); }
  // Needs a SELECT with exactly the columns id, openid, nickname, url, star in that order.
  User user() { return User{integer(0), text(1), text(2), text(3), integer(4)}; }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail(db_, "bind");
  }
  sqlite3 *db_;
  sqlite3_stmt *stmt_;
};

// One database handle with its prepared statements; used by one thread at a time.
class SqliteStore::Connection {
 public:
  explicit Connection(const std::string &path) {
    // SQLite's allocation statistics take one process-wide lock on every allocation, which
    // request threads on their own connections would queue on. Off before first use.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    // Each handle is used by one thread at a time, so SQLite's own locking is not needed.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open can still return a handle. Its message is copied before the handle is
      // closed, and it is closed here because the destructor does not run when a constructor
      // throws.
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("sqlite: cannot open " + path + ": " + message);
    }
    // Waits up to five seconds for a lock held by another connection or process before a step
    // fails as busy.
    sqlite3_busy_timeout(db_, 5000);
  }
  ~Connection() {
    // Statements must go first: sqlite3_close refuses to close a handle that still has any.
    for (auto &[sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  void exec(const char *sql) {
    char *error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("sqlite: " + message);
    }
  }
  // The result is ignored because this runs while another exception is being handled, and that one
  // should reach the caller.
  void rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

  // The cache key is the pointer, not the text. `sql` must therefore be a string that lives and
  // stays unchanged as long as the connection, such as a literal; a reused buffer could bring back
  // the statement of an earlier text.
  Query query(const char *sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
      sqlite3_stmt *stmt = nullptr;
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        fail(db_, "prepare");
      it = statements_.emplace(sql, stmt).first;
    }
    return Query(db_, it->second);
  }

  std::optional<User> userWhere(const char *sql, const std::string &value) {
    auto q = query(sql);
    q.bind(1, value);
    if (!q.step()) return std::nullopt;
    return q.user();
  }

 private:
  sqlite3 *db_ = nullptr;
  std::unordered_map<const char *, sqlite3_stmt *> statements_;
};

// A reader connection from the pool (opened when none is idle), handed back at the end.
class SqliteStore::Reader {
 public:
  explicit Reader(SqliteStore &store) : store_(store) {
    {
      // The lock covers only the pool. Opening a file happens after it is released, so a slow open
      // does not hold up other readers. The pool grows to the highest number of readers in use at
      // once and does not shrink.
      std::lock_guard lock(store_.readersMutex_);
      if (!store_.idleReaders_.empty()) {
        conn_ = std::move(store_.idleReaders_.back());
        store_.idleReaders_.pop_back();
      }
    }
    if (!conn_) {
      conn_ = store_.openConnection();
      // Makes SQLite reject writes on pooled connections, so all changes stay with the writer and
      // its mutex.
      conn_->exec("PRAGMA query_only = ON");
    }
  }
  ~Reader() {
    std::lock_guard lock(store_.readersMutex_);
    store_.idleReaders_.push_back(std::move(conn_));
  }
  Reader(const Reader &) = delete;
  Reader &operator=(const Reader &) = delete;
  Connection *operator->() { return conn_.get(); }

 private:
  SqliteStore &store_;
  std::unique_ptr<Connection> conn_;
};

namespace {
constexpr const char *kFindByOpenid = "SELECT id, openid, nickname, url, star FROM users WHERE openid = ?1";
}

SqliteStore::SqliteStore(const std::string &path)
    : path_(path), uploads_([this](std::vector<ProgressWrite *> &batch) { commitUploads(batch); }) {
  // The users' mobile numbers are kept here: the file is the owner's alone, and SQLite
  // gives its journal files the same mode.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  writer_ = openConnection();
  // In WAL mode readers keep their snapshot while the writer commits. The mode is stored in the
  // file, so later connections get it too, and it cannot be entered inside a transaction, hence
  // before migrate.
  writer_->exec("PRAGMA journal_mode = WAL");
  migrate();
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::openConnection() {
  auto conn = std::make_unique<Connection>(path_);
  // A reply to a write means it is on disk: each commit syncs the log (one sync serves a
  // whole batch of uploads), so a power cut loses nothing that was answered.
  conn->exec("PRAGMA synchronous = FULL");
  // Foreign key checks are off by default and set per connection, so each new handle needs this.
  conn->exec("PRAGMA foreign_keys = ON");
  return conn;
}

void SqliteStore::migrate() {
  Connection &db = *writer_;
  // Takes the write lock before the version is read. When two servers start on a new file, the
  // second waits and then finds the tables already made.
  db.exec("BEGIN IMMEDIATE");
  try {
    db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
      auto q = db.query("SELECT version FROM schema_version");
      // No row means a new database, which stays at version 0. The block ends the SELECT before
      // the schema is changed.
      if (q.step()) version = static_cast<int>(q.integer(0));
    }
    if (version > kSchemaVersion)
      throw std::runtime_error("sqlite: database schema " + std::to_string(version) + " is newer than this server's " +
                               std::to_string(kSchemaVersion));
    if (version == 0) {
      db.exec(kSchemaV1);
      db.query("INSERT INTO schema_version (version) VALUES (?1)").bind(1, std::int64_t{1}).run();
    }
    db.exec("COMMIT");
  } catch (...) {
    db.rollback();
    throw;
  }
}

int SqliteStore::schemaVersion() {
  // The reader must be declared before the query: destruction runs in reverse, so the statement is
  // reset before the connection returns to the pool, where another thread may take it.
  Reader db(*this);
  auto q = db->query("SELECT version FROM schema_version");
  return q.step() ? static_cast<int>(q.integer(0)) : 0;
}

std::optional<User> SqliteStore::findUser(const std::string &openid) {
  Reader db(*this);
  return db->userWhere(kFindByOpenid, openid);
}

User SqliteStore::signIn(const NewUser &user, std::int64_t now) {
  // The writer handle is opened without SQLite's own locking, so each use of it after construction
  // needs this mutex.
  std::lock_guard lock(writeMutex_);
  Connection &db = *writer_;
  // A known openid from the same source gets its nickname and url refreshed, while star and
  // created_at stay. If the stored source differs, the row is left alone and returned as it is.
  db.query(
        "INSERT INTO users (openid, source, nickname, url, created_at) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (openid) DO UPDATE SET nickname = excluded.nickname, url = excluded.url "
        "WHERE users.source = excluded.source")
      .bind(1, user.openid)
      .bind(2, std::string(sourceName(user.source)))
      .bind(3, user.nickname)
      .bind(4, user.url)
      .bind(5, now)
      .run();
  auto found = db.userWhere(kFindByOpenid, user.openid);
  if (!found) throw std::runtime_error("sqlite: user vanished after sign-in");
  return *found;
}

User SqliteStore::phoneUser(const std::string &mobile, const std::string &openid, const std::string &nickname,
                            std::int64_t now) {
  std::lock_guard lock(writeMutex_);
  Connection &db = *writer_;
  // A known number keeps its row, and the openid and nickname passed in are dropped. The returned
  // openid can thus differ from the argument.
  db.query(
        "INSERT INTO users (openid, source, nickname, url, mobile, created_at) "
        "VALUES (?1, 'phone', ?2, '', ?3, ?4) ON CONFLICT (mobile) DO NOTHING")
      .bind(1, openid)
      .bind(2, nickname)
      .bind(3, mobile)
      .bind(4, now)
      .run();
  auto found = db.userWhere("SELECT id, openid, nickname, url, star FROM users WHERE mobile = ?1", mobile);
  if (!found) throw std::runtime_error("sqlite: phone user vanished after sign-in");
  return *found;
}

std::vector<LeaderRow> SqliteStore::leaderboard(int limit) {
  Reader db(*this);
  // Equal stars are ordered by id, so the older account comes first.
  auto q = db->query("SELECT nickname, url, star FROM users ORDER BY star DESC, id LIMIT ?1");
  q.bind(1, std::int64_t{limit});
  std::vector<LeaderRow> rows;
  while (q.step()) rows.push_back(LeaderRow{q.text(0), q.text(1), q.integer(2)});
  return rows;
}

bool SqliteStore::saveProgress(const std::string &openid, const std::string &progress, std::int64_t star,
                               std::int64_t now) {
  ProgressWrite write{openid, progress, star, now};
  uploads_.submitAndWait(write);
  // Set by commitUploads; it stays false when the openid has no user.
  return write.saved;
}

void SqliteStore::saveProgressThen(std::string openid, std::string progress, std::int64_t star, std::int64_t now,
                                   ProgressSaved done) {
  uploads_.submit(
      ProgressWrite{std::move(openid), std::move(progress), star, now},
      [done = std::move(done)](ProgressWrite &write, std::exception_ptr error) { done(write.saved && !error, error); });
}

// One transaction serves the whole batch, so a database error undoes every upload in it, while an
// unknown openid skips only its own. Writes are applied in batch order: with two for one user, the
// second sees the star set by the first and its progress stays.
void SqliteStore::commitUploads(std::vector<ProgressWrite *> &batch) {
  std::lock_guard lock(writeMutex_);
  Connection &db = *writer_;
  // Stands outside the try block because there is nothing to roll back if it fails.
  db.query("BEGIN IMMEDIATE").run();
  try {
    for (ProgressWrite *write : batch) {
      std::int64_t userId = 0;
      bool starChanged = false;
      {
        auto q = db.query("SELECT id, star FROM users WHERE openid = ?1");
        q.bind(1, write->openid);
        if (!q.step()) continue;  // no such user: nothing changed for this one
        userId = q.integer(0);
        starChanged = q.integer(1) != write->star;
      }
      // The star total changes far less often than the progress: its row and index entry
      // are written only then.
      if (starChanged) db.query("UPDATE users SET star = ?2 WHERE id = ?1").bind(1, userId).bind(2, write->star).run();
      db.query(
            "INSERT INTO progress (user_id, progress, updated_at) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (user_id) DO UPDATE SET progress = excluded.progress, updated_at = excluded.updated_at")
          .bind(1, userId)
          .bind(2, write->progress)
          .bind(3, write->now)
          .run();
      write->saved = true;
    }
    db.query("COMMIT").run();
  } catch (...) {
    db.rollback();
    // Some writes were already marked saved before the failure, but the rollback removed their
    // rows.
    for (ProgressWrite *write : batch) write->saved = false;
    throw;
  }
}

StoredProgress SqliteStore::loadProgress(const std::string &openid) {
  Reader db(*this);
  // One statement reads both tables, so star and progress come from the same snapshot. The left
  // join keeps a user without progress; as the column is NOT NULL, a NULL here can only mean that
  // no progress row exists.
  auto q = db->query(
      "SELECT u.id, u.star, p.progress FROM users u LEFT JOIN progress p ON p.user_id = u.id "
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
  std::lock_guard lock(writeMutex_);
  // Check and write are one statement, so two requests cannot both pass the waiting time. With
  // resendSeconds 60 and now 1000, a code issued at 940 is replaced, while one from 941 stays, no
  // row changes, and the answer is tooSoon. Replacing also clears the wrong tries.
  auto q = writer_->query(
      "INSERT INTO phone_codes (mobile, code, issued_at, wrong_tries) VALUES (?1, ?2, ?3, 0) "
      "ON CONFLICT (mobile) DO UPDATE SET code = excluded.code, issued_at = excluded.issued_at, "
      "wrong_tries = 0 WHERE phone_codes.issued_at <= ?4");
  q.bind(1, mobile).bind(2, code).bind(3, now).bind(4, now - policy.resendSeconds).run();
  return q.changes() == 1 ? CodeIssue::issued : CodeIssue::tooSoon;
}

CodeCheck SqliteStore::checkCode(const std::string &mobile, const std::string &code, std::int64_t now,
                                 const CodePolicy &policy) {
  std::lock_guard lock(writeMutex_);
  Connection &db = *writer_;
  // The limit is exclusive: with a lifetime of 300 and now 1000, a code issued at 701 is live and
  // one from 700 is not.
  std::int64_t liveAfter = now - policy.lifetimeSeconds;
  std::int64_t tries = policy.maxWrongTries;
  {
    // Deleting the matching row is what accepts the code, so it works once only. The tries limit
    // applies to a correct code too: with maxWrongTries 5, the right code is no longer accepted
    // after five wrong ones.
    auto q = db.query(
        "DELETE FROM phone_codes WHERE mobile = ?1 AND code = ?2 AND issued_at > ?3 "
        "AND wrong_tries < ?4");
    q.bind(1, mobile).bind(2, code).bind(3, liveAfter).bind(4, tries).run();
    if (q.changes() == 1) return CodeCheck::accepted;
  }
  auto q = db.query(
      "UPDATE phone_codes SET wrong_tries = wrong_tries + 1 WHERE mobile = ?1 "
      "AND issued_at > ?2 AND wrong_tries < ?3");
  q.bind(1, mobile).bind(2, liveAfter).bind(3, tries).run();
  // A changed row means a live code existed and this try was counted against it. No change means
  // there is no code, it has expired, or its tries are used up.
  return q.changes() == 1 ? CodeCheck::wrong : CodeCheck::none;
}

}  // namespace pinyin::server
