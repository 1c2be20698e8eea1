/*
 * Keeps string pairs in one SQLite table, reached through four statements prepared at open and
 * reused by every call. The constructor tries the file, moves a corrupt one aside and tries once
 * more, then falls back to an in-memory database filled from the file if it can still be read.
 * Each operation binds, steps and resets its statement under a scope guard. When no database could
 * be opened the statements stay null, and reads return empty while writes do nothing.
 */
#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <system_error>
#include <utility>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool isCorruption(int code) {
  // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Binds text without copying; the statement is reset before the view goes away.
bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so empty views bind "".
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// Resets and unbinds a statement when leaving scope.
struct StatementUse {
  sqlite3_stmt* stmt;
  // The reset ends the read or write the statement holds open and makes it bindable again;
  // clearing drops the pointers to the caller's text, which was bound without a copy.
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)) {
  std::error_code ec;
  bool folderOk = !file_.has_parent_path() || files::makePrivateFolder(file_.parent_path());
  // The store holds the sign-in identity: the file is the user's alone, and SQLite gives
  // its journal files the same mode.
  int fd = folderOk ? ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }

  OpenResult result = folderOk ? openAt(file_.string()) : OpenResult::Failed;
  // One retry only: if the fresh file fails as well, control falls through to the in-memory store.
  if (result == OpenResult::Corrupt) {
    moveAside();
    result = openAt(file_.string());
  }
  if (result == OpenResult::Ok) {
    persistent_ = true;
    return;
  }
  // persistent_ stays false from here on, whichever way the fallback ends.
  if (openAt(":memory:") != OpenResult::Ok) {
    Log::error("store: cannot open an in-memory store");
    return;
  }
  // A file that cannot be written (a full disk) is still read: its values carry on in memory.
  if (fs::is_regular_file(file_, ec) && copyFrom(file_.string())) {
    Log::error("store: cannot write " + file_.string() + ", reading its values and keeping changes in memory only");
    return;
  }
  Log::error("store: cannot use " + file_.string() + ", keeping values in memory only");
}

bool KeyValueStore::copyFrom(const std::string& path) {
  // Read-only, and when even that needs a write (the shared-memory file of a WAL database), as an
  // immutable file: nothing else writes it while this process cannot.
  std::string uri = "file:";
  // The path becomes part of a URI, where a raw '?' or '#' would end the file name, so other bytes
  // are percent-encoded: a space, 0x20, becomes "%20". The unsigned type keeps c >> 4 within 0 to
  // 15 for UTF-8 bytes.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* disk = nullptr;
    // SQLite opens lazily, so an unreadable file may pass here and fail only at prepare or step;
    // those failures lead to the next query too.
    if (sqlite3_open_v2((uri + query).c_str(), &disk, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
      sqlite3_close(disk);
      continue;
    }
    sqlite3_stmt* rows = nullptr;
    bool ok = sqlite3_prepare_v2(disk, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK;
    // Rows are gathered per attempt and stored only after a complete read, so a failed first
    // attempt leaves nothing behind.
    std::vector<std::pair<std::string, std::string>> entries;
    int code = SQLITE_ROW;
    while (ok && (code = sqlite3_step(rows)) == SQLITE_ROW) {
      auto text = [&](int col) {
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(rows, col));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(rows, col))) : std::string();
      };
      entries.emplace_back(text(0), text(1));
    }
    // The loop also ends on an error; only SQLITE_DONE proves that every row was read.
    ok = ok && code == SQLITE_DONE;
    sqlite3_finalize(rows);
    sqlite3_close(disk);
    // Writes into the in-memory database the constructor has just opened, while the disk file is
    // already closed.
    if (ok) return setStrings(entries);
  }
  return false;
}

KeyValueStore::~KeyValueStore() { closeDb(); }

void KeyValueStore::closeDb() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has some.
  // Finalizing or closing null does nothing, so this can run at any stage of an open.
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void KeyValueStore::logError(const char* what) const {
  // sqlite3_errmsg describes the connection's latest call, so log before making another one on it.
  Log::error(std::string("store: ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

KeyValueStore::OpenResult KeyValueStore::openAt(const std::string& target) {
  // Drops any earlier connection, which lets the constructor call this again for the retry and the
  // fallback.
  closeDb();
  // A failed open usually still yields a handle; it carries the message and has to be closed.
  if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    logError("open");
    closeDb();
    return OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  auto fail = [&](int code, const char* what) {
    if (isCorruption(code)) {
      // The message belongs to the connection, so it is copied before closeDb; moveAside logs it
      // later.
      corruption_ = sqlite3_errmsg(db_);
      closeDb();
      return OpenResult::Corrupt;
    }
    logError(what);
    closeDb();
    return OpenResult::Failed;
  };
  // Runs a pragma and returns its first text cell; corruption usually shows here first.
  auto pragma = [&](const char* sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    std::string first;
    code = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
      if (auto text = sqlite3_column_text(stmt, 0)) first = reinterpret_cast<const char*>(text);
      // A row and an empty result both become SQLITE_OK, so callers have one value to test for
      // failure.
      code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
      code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return first;
  };

  int code = SQLITE_OK;
  std::string mode = pragma("PRAGMA journal_mode=WAL", code);
  if (code != SQLITE_OK) return fail(code, "journal mode");
  if (mode != "wal" && target != ":memory:") Log::warning("store: journal mode is " + mode + ", not wal");
  std::string integrity = pragma("PRAGMA integrity_check", code);
  if (code != SQLITE_OK) return fail(code, "integrity check");
  if (integrity != "ok") {
    // One line of the report, skipping its "*** in database main ***" heading.
    size_t at =
        integrity.starts_with("***") && integrity.find('\n') != std::string::npos ? integrity.find('\n') + 1 : 0;
    // With the 24-character heading, its newline is at index 24 and the text starts at 25, running
    // to the next newline. If there is none, the oversized count makes substr take the rest.
    corruption_ = "integrity check: " + integrity.substr(at, integrity.find('\n', at) - at);
    closeDb();
    return OpenResult::Corrupt;
  }
  // In WAL mode FULL syncs the log at each commit, so a committed change survives a power cut.
  if ((code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(code, "synchronous");
  code = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code, "create table");

  struct Prepared {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Prepared statements[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&set_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
  };
  for (const auto& p : statements) {
    // Each handle goes straight into its member, so if a later one fails, closeDb finalizes those
    // already prepared.
    if (sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr) != SQLITE_OK) {
      // A database whose kv table has some other shape is of no use to us either.
      corruption_ = sqlite3_errmsg(db_);
      closeDb();
      return OpenResult::Corrupt;
    }
  }
  return OpenResult::Ok;
}

void KeyValueStore::moveAside() {
  auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  fs::path aside = file_;
  aside += ".corrupt-" + std::to_string(now.count());
  std::error_code ec;
  // If the name is taken within the same second, a number follows: ".corrupt-1700000000", then
  // ".corrupt-1700000000-1".
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(now.count()) + "-" + std::to_string(n);
  }
  fs::rename(file_, aside, ec);
  if (ec) {
    // The corrupt file stays in place, so the constructor's second open meets it again and ends in
    // the in-memory fallback.
    Log::error("store: " + file_.string() + " is corrupt (" + corruption_ +
               ") and cannot be moved aside: " + ec.message());
    return;
  }
  // A leftover log belongs to the old file and must not be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_;
    side += suffix;
    if (!fs::exists(side, ec)) continue;
    fs::path sideAside = aside;
    sideAside += suffix;
    fs::rename(side, sideAside, ec);
    // When the side file cannot be renamed it is deleted, as it must not stay beside the new
    // database.
    if (ec) fs::remove(side, ec);
  }
  Log::warning("store: " + file_.string() + " is corrupt (" + corruption_ + "), moved to " + aside.string() +
               ", starting fresh");
}

// Steps once and leaves the reset to the caller's StatementUse; logging happens before that reset.
bool KeyValueStore::run(sqlite3_stmt* stmt, const char* what) const {
  int code = sqlite3_step(stmt);
  if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
  logError(what);
  return false;
}

std::string KeyValueStore::getString(std::string_view key) const {
  if (!get_) return {};
  StatementUse use{get_};
  if (!bindText(get_, 1, key)) {
    logError("get");
    return {};
  }
  int code = sqlite3_step(get_);
  if (code == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    int size = sqlite3_column_bytes(get_, 0);
    // The text pointer is valid only until the reset, so the string is built before the guard
    // runs. Using the byte count keeps embedded zero bytes.
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
  }
  if (code != SQLITE_DONE) logError("get");
  return {};
}

bool KeyValueStore::has(std::string_view key) const {
  if (!get_) return false;
  StatementUse use{get_};
  if (!bindText(get_, 1, key)) {
    logError("has");
    return false;
  }
  int code = sqlite3_step(get_);
  if (code != SQLITE_ROW && code != SQLITE_DONE) logError("has");
  // True for a key stored with an empty value, which getString cannot tell from a missing one.
  return code == SQLITE_ROW;
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  // Counted before the outcome is known: a failed write costs a caching reader one needless
  // re-read, but no change is missed.
  ++revision_;
  if (!set_) return;
  StatementUse use{set_};
  if (!bindText(set_, 1, key) || !bindText(set_, 2, value)) {
    logError("set");
    return;
  }
  run(set_, "set");
}

bool KeyValueStore::setStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
  ++revision_;
  if (!set_) return false;
  // IMMEDIATE takes the write lock up front, so waiting for another writer happens here and not
  // midway through the entries.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    logError("begin");
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : entries) {
    // Scoped to one entry, because a stepped statement must be reset before it is bound again. If
    // a key repeats, the later value wins.
    StatementUse use{set_};
    if (!bindText(set_, 1, key) || !bindText(set_, 2, value)) {
      logError("set");
      ok = false;
    } else {
      ok = run(set_, "set");
    }
    if (!ok) break;
  }
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    logError("commit");
    ok = false;
  }
  // Also runs after a failed COMMIT, which can leave the transaction open and would make the next
  // BEGIN fail. SQLite may have rolled back by itself, so the result is ignored.
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

void KeyValueStore::deleteKey(std::string_view key) {
  ++revision_;
  if (!delete_) return;
  StatementUse use{delete_};
  if (!bindText(delete_, 1, key)) {
    logError("delete");
    return;
  }
  // Deleting a missing key touches no rows and still succeeds, though the revision has moved.
  run(delete_, "delete");
}

void KeyValueStore::deleteAll() {
  ++revision_;
  if (!deleteAll_) return;
  StatementUse use{deleteAll_};
  run(deleteAll_, "delete all");
}

}  // namespace engine
