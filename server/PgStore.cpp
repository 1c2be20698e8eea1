/*
 * Keeps users, progress and phone codes in PostgreSQL over a fixed pool of libpq connections. The
 * constructor opens the pool and sets up the schema; after that a method leases a connection,
 * sends its arguments as text parameters and copies the rows out before the lease ends. Rules that
 * must hold between concurrent callers sit inside single statements (ON CONFLICT, conditional
 * UPDATE and DELETE), and the affected row count picks the answer. Steps that must succeed
 * together go through transaction(). Failed statements surface as std::runtime_error.
 */
#include "server/PgStore.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace pinyin::server {

namespace {

// `mobile` is unique but may be NULL, and NULLs don't clash, so many users can have no number.
constexpr const char *kSchemaV1 = R"sql(
CREATE TABLE users (
  id BIGSERIAL PRIMARY KEY,
  openid TEXT NOT NULL UNIQUE,
  source TEXT NOT NULL,
  nickname TEXT NOT NULL,
  url TEXT NOT NULL,
  mobile TEXT UNIQUE,
  star BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL
);
CREATE INDEX users_by_star ON users (star DESC, id);
CREATE TABLE progress (
  user_id BIGINT PRIMARY KEY REFERENCES users (id),
  progress TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE phone_codes (
  mobile TEXT PRIMARY KEY,
  code TEXT NOT NULL,
  issued_at BIGINT NOT NULL,
  wrong_tries INTEGER NOT NULL
);
)sql";

// Any number that two server processes agree on; serialises schema creation.
constexpr const char *kMigrationLock = "SELECT pg_advisory_xact_lock(7161203)";

struct ResultFree {
  void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// libpq ends its messages with a newline, which is trimmed so the text fits inside a longer
// message.
std::string connError(PGconn *conn) {
  std::string message = conn ? PQerrorMessage(conn) : "out of memory";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// Runs one statement with text parameters; throws unless it succeeded.
Result run(PGconn *conn, const char *sql, std::initializer_list<std::string> params = {}) {
  // Holds pointers into the strings of `params`, which outlive the call; values end at their first
  // NUL byte, as no lengths are passed.
  std::vector<const char *> values;
  values.reserve(params.size());
  for (const auto &p : params) values.push_back(p.c_str());
  Result r(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
  // A null result means libpq could not even build one, and counts as a failure.
  auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error("postgresql: " + connError(conn));
  return r;
}

// PQexec accepts several statements in one string, which kSchemaV1 needs; PQexecParams in run()
// takes only one.
void exec(PGconn *conn, const char *sql) {
  Result r(PQexec(conn, sql));
  auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error("postgresql: " + connError(conn));
}

std::string text(const Result &r, int row, int column) {
  return std::string(PQgetvalue(r.get(), row, column), static_cast<std::size_t>(PQgetlength(r.get(), row, column)));
}

std::int64_t integer(const Result &r, int row, int column) { return std::stoll(PQgetvalue(r.get(), row, column)); }

int affected(const Result &r) {
  // The count is an empty string for commands that have none, which std::stoi would throw on.
  const char *n = PQcmdTuples(r.get());
  return *n ? std::stoi(n) : 0;
}

// Queries read through here must select id, openid, nickname, url and star in this order.
User userAt(const Result &r, int row) {
  return User{integer(r, row, 0), text(r, row, 1), text(r, row, 2), text(r, row, 3), integer(r, row, 4)};
}

std::optional<User> firstUser(const Result &r) {
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return userAt(r, 0);
}

// Runs `body` inside a transaction, rolling back when it throws.
template <class F>
auto transaction(PGconn *conn, F &&body) {
  // A normal return commits whatever its value, even false; only an exception rolls back.
  exec(conn, "BEGIN");
  try {
    auto result = body();
    exec(conn, "COMMIT");
    return result;
  } catch (...) {
    // The result of ROLLBACK is not checked, so the caller gets the first error even on a broken
    // connection.
    Result r(PQexec(conn, "ROLLBACK"));
    throw;
  }
}

}  // namespace

// A pooled connection, handed back when the lease ends.
class PgStore::Lease {
 public:
  // Hold one lease per thread at a time: a second one taken while the pool is empty waits for a
  // connection that the first may be keeping.
  explicit Lease(PgStore &store) : store_(store), conn_(store.acquire()) {}
  ~Lease() { store_.release(conn_); }
  Lease(const Lease &) = delete;
  Lease &operator=(const Lease &) = delete;
  PGconn *get() const { return conn_; }

 private:
  PgStore &store_;
  PGconn *conn_;
};

// `connections` must be at least 1, since migrate() leases one and would otherwise wait forever.
PgStore::PgStore(const std::string &conninfo, int connections) : conninfo_(conninfo) {
  try {
    for (int i = 0; i < connections; ++i) {
      PGconn *conn = PQconnectdb(conninfo_.c_str());
      if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that owns it. This connection
        // is not in all_ yet, so the outer catch doesn't free it again.
        std::string message = connError(conn);
        PQfinish(conn);
        throw std::runtime_error("postgresql: cannot connect: " + message);
      }
      // Drops server notices, such as the one for a table that CREATE TABLE IF NOT EXISTS finds in
      // place.
      PQsetNoticeProcessor(
          conn, [](void *, const char *) {}, nullptr);
      all_.push_back(conn);
      idle_.push_back(conn);
    }
    migrate();
  } catch (...) {
    // The destructor doesn't run when a constructor throws, so the connections opened so far are
    // closed here.
    for (PGconn *conn : all_) PQfinish(conn);
    throw;
  }
}

PgStore::~PgStore() {
  for (PGconn *conn : all_) PQfinish(conn);
}

PGconn *PgStore::acquire() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty(); });
  PGconn *conn = idle_.back();
  idle_.pop_back();
  // Unlocked before the reset, so a slow reconnect doesn't hold up threads that take or return
  // other connections.
  lock.unlock();
  // A break is seen here only once libpq has noticed it, so the first statement after a server
  // restart can still fail; the next lease reconnects. If the reset fails, the caller's statement
  // throws.
  if (PQstatus(conn) != CONNECTION_OK) PQreset(conn);  // the server restarted or dropped us
  return conn;
}

void PgStore::release(PGconn *conn) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(conn);
  }
  available_.notify_one();
}

void PgStore::migrate() {
  Lease lease(*this);
  PGconn *conn = lease.get();
  transaction(conn, [&] {
    // Held until the transaction ends. A second process starting at the same time waits here, then
    // reads version 1 and skips the creation.
    exec(conn, kMigrationLock);
    exec(conn, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    Result r = run(conn, "SELECT version FROM schema_version");
    // No row means a new database, taken as version 0.
    int version = PQntuples(r.get()) ? static_cast<int>(integer(r, 0, 0)) : 0;
    if (version > kSchemaVersion)
      throw std::runtime_error("postgresql: database schema " + std::to_string(version) +
                               " is newer than this server's " + std::to_string(kSchemaVersion));
    if (version == 0) {
      exec(conn, kSchemaV1);
      run(conn, "INSERT INTO schema_version (version) VALUES ($1)", {"1"});
    }
    // transaction() stores the body's result in a variable, so the body cannot return void.
    return 0;
  });
}

int PgStore::schemaVersion() {
  Lease lease(*this);
  Result r = run(lease.get(), "SELECT version FROM schema_version");
  return PQntuples(r.get()) ? static_cast<int>(integer(r, 0, 0)) : 0;
}

std::optional<User> PgStore::findUser(const std::string &openid) {
  Lease lease(*this);
  return firstUser(run(lease.get(), "SELECT id, openid, nickname, url, star FROM users WHERE openid = $1", {openid}));
}

User PgStore::signIn(const NewUser &user, std::int64_t now) {
  Lease lease(*this);
  PGconn *conn = lease.get();
  // A returning user gets the new nickname and url but keeps star and created_at. If the openid
  // belongs to another source, the WHERE leaves the row as it was.
  run(conn,
      "INSERT INTO users (openid, source, nickname, url, created_at) VALUES ($1, $2, $3, $4, $5) "
      "ON CONFLICT (openid) DO UPDATE SET nickname = excluded.nickname, url = excluded.url "
      "WHERE users.source = excluded.source",
      {user.openid, sourceName(user.source), user.nickname, user.url, std::to_string(now)});
  // Read back separately, because the upsert may touch no row, and RETURNING would then give
  // nothing.
  auto found =
      firstUser(run(conn, "SELECT id, openid, nickname, url, star FROM users WHERE openid = $1", {user.openid}));
  if (!found) throw std::runtime_error("postgresql: user vanished after sign-in");
  return *found;
}

User PgStore::phoneUser(const std::string &mobile, const std::string &openid, const std::string &nickname,
                        std::int64_t now) {
  Lease lease(*this);
  PGconn *conn = lease.get();
  run(conn,
      "INSERT INTO users (openid, source, nickname, url, mobile, created_at) "
      "VALUES ($1, 'phone', $2, '', $3, $4) ON CONFLICT (mobile) DO NOTHING",
      {openid, nickname, mobile, std::to_string(now)});
  // Looked up by mobile, not openid: for a known number the insert did nothing, and the user comes
  // back with the openid and nickname stored first.
  auto found = firstUser(run(conn, "SELECT id, openid, nickname, url, star FROM users WHERE mobile = $1", {mobile}));
  if (!found) throw std::runtime_error("postgresql: phone user vanished after sign-in");
  return *found;
}

std::vector<LeaderRow> PgStore::leaderboard(int limit) {
  Lease lease(*this);
  // Equal stars go by lower id, the order of the users_by_star index.
  Result r = run(lease.get(), "SELECT nickname, url, star FROM users ORDER BY star DESC, id LIMIT $1",
                 {std::to_string(limit)});
  std::vector<LeaderRow> rows;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    rows.push_back(LeaderRow{text(r, i, 0), text(r, i, 1), integer(r, i, 2)});
  return rows;
}

bool PgStore::saveProgress(const std::string &openid, const std::string &progress, std::int64_t star,
                           std::int64_t now) {
  Lease lease(*this);
  PGconn *conn = lease.get();
  return transaction(conn, [&] {
    // Finds the user's id and locks the row until commit, so two saves for one user run one after
    // the other and star and progress stay from the same save.
    Result r = run(conn, "UPDATE users SET star = $2 WHERE openid = $1 RETURNING id", {openid, std::to_string(star)});
    if (PQntuples(r.get()) == 0) return false;
    run(conn,
        "INSERT INTO progress (user_id, progress, updated_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (user_id) DO UPDATE SET progress = excluded.progress, updated_at = excluded.updated_at",
        {text(r, 0, 0), progress, std::to_string(now)});
    return true;
  });
}

StoredProgress PgStore::loadProgress(const std::string &openid) {
  Lease lease(*this);
  Result r = run(lease.get(),
                 "SELECT u.id, u.star, p.progress FROM users u LEFT JOIN progress p ON p.user_id = u.id "
                 "WHERE u.openid = $1",
                 {openid});
  StoredProgress out;
  if (PQntuples(r.get()) == 0) return out;
  out.userId = integer(r, 0, 0);
  out.star = integer(r, 0, 1);
  if (PQgetisnull(r.get(), 0, 2)) {
    out.state = ProgressLookup::noRecord;
  } else {
    out.state = ProgressLookup::found;
    out.progress = text(r, 0, 2);
  }
  return out;
}

CodeIssue PgStore::issueCode(const std::string &mobile, const std::string &code, std::int64_t now,
                             const CodePolicy &policy) {
  Lease lease(*this);
  // One statement both checks the wait and stores the code, so two requests at once cannot both
  // pass. With resendSeconds 60 and now 1000 the limit is 940: a code issued at 940 is replaced,
  // one from 941 gives tooSoon. A new code also clears the wrong tries.
  Result r = run(lease.get(),
                 "INSERT INTO phone_codes (mobile, code, issued_at, wrong_tries) VALUES ($1, $2, $3, 0) "
                 "ON CONFLICT (mobile) DO UPDATE SET code = excluded.code, issued_at = excluded.issued_at, "
                 "wrong_tries = 0 WHERE phone_codes.issued_at <= $4",
                 {mobile, code, std::to_string(now), std::to_string(now - policy.resendSeconds)});
  return affected(r) == 1 ? CodeIssue::issued : CodeIssue::tooSoon;
}

CodeCheck PgStore::checkCode(const std::string &mobile, const std::string &code, std::int64_t now,
                             const CodePolicy &policy) {
  Lease lease(*this);
  PGconn *conn = lease.get();
  std::string liveAfter = std::to_string(now - policy.lifetimeSeconds);
  std::string tries = std::to_string(policy.maxWrongTries);
  // Deleting the row is what accepts the code, so it works once even when two requests bring it
  // together. With lifetimeSeconds 300 and now 1000, a code issued at 701 is live and one from 700
  // has expired.
  Result used = run(conn,
                    "DELETE FROM phone_codes WHERE mobile = $1 AND code = $2 AND issued_at > $3 "
                    "AND wrong_tries < $4",
                    {mobile, code, liveAfter, tries});
  if (affected(used) == 1) return CodeCheck::accepted;
  // Counts a miss only against a live code. With maxWrongTries 5, the fifth miss raises the count
  // from 4 to 5 and still answers wrong; after that neither statement matches, so even the right
  // code gives none.
  Result counted = run(conn,
                       "UPDATE phone_codes SET wrong_tries = wrong_tries + 1 WHERE mobile = $1 "
                       "AND issued_at > $2 AND wrong_tries < $3",
                       {mobile, liveAfter, tries});
  return affected(counted) == 1 ? CodeCheck::wrong : CodeCheck::none;
}

}  // namespace pinyin::server
