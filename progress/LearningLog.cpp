/*
 * Records learning events in an SQLite table and derives the figures for the parents' page from
 * them by query. The constructor opens the file, creates the table and prepares five statements
 * that are reused until the destructor. The public recording methods all go through add, which
 * writes one row; perDay, lessons and hardestLetters read the rows back. A failed opening or
 * preparation leaves the statement pointers null, and each method tests its own before use.
 * Statements are reset after each use by a Use object, so one must be in scope before the first
 * binding.
 */
#include "progress/LearningLog.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace pinyin {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY,"
    " day TEXT NOT NULL,"
    " at TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " lesson TEXT NOT NULL,"
    " letter TEXT NOT NULL,"
    " value INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_kind_day ON events(kind, day);";

// Resets and unbinds a statement when leaving scope.
struct Use {
  sqlite3_stmt* stmt;
  ~Use() {
    if (!stmt) return;
    // A reset keeps the bound values, so they are cleared separately and cannot leak into the next
    // use of the statement.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Not "bind": argument lookup on std::string would pick std::bind.
void bindText(sqlite3_stmt* s, int i, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers pass temporaries, such as the
  // result of localDay, which are gone before the statement runs.
  sqlite3_bind_text64(s, i, text.c_str(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string column(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  // The byte count is asked for after the text, as SQLite advises, so it refers to the UTF-8 form.
  // A NULL column becomes an empty string.
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

std::tm localTm(LearningLog::TimePoint at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string localStamp(LearningLog::TimePoint at) {
  std::tm tm = localTm(at);
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

// The open logs, one per world, freed with the world.
struct LogHolder : engine::FrameSystem {
  explicit LogHolder(std::filesystem::path file) : log(std::move(file)) {}
  LearningLog log;
};

}  // namespace

std::string LearningLog::localDay(TimePoint at, int daysBefore) {
  std::tm tm = localTm(at);
  // Noon of that date, so a daylight-saving change never moves the date.
  tm.tm_mday -= daysBefore;
  // mktime brings an out-of-range day back into the calendar: 1 March minus one day is day 0 of
  // March, which becomes the last day of February. The -1 below lets it work out whether daylight
  // saving applies on that date.
  tm.tm_hour = 12;
  tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  std::tm day{};
  localtime_r(&t, &day);
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
  return out;
}

LearningLog::LearningLog(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.has_parent_path() && !engine::files::makePrivateFolder(file_.parent_path())) {
    engine::Log::error("learning log: cannot make the folder of " + file_.string());
    return;
  }
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    logError("open");
    // SQLite usually hands out a handle even when opening fails, and it has to be closed. The
    // error is logged first because its message is read from that handle.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // If another connection holds a lock, a call waits up to two seconds before it reports busy.
  sqlite3_busy_timeout(db_, 2000);
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    logError("schema");
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  auto prepare = [this](const char* sql, sqlite3_stmt** out) {
    // One failed statement disables only the method that uses it; the others go on working.
    if (sqlite3_prepare_v2(db_, sql, -1, out, nullptr) != SQLITE_OK) logError(sql);
  };
  prepare("INSERT INTO events(day, at, kind, lesson, letter, value) VALUES(?1, ?2, ?3, ?4, ?5, ?6)", &insert_);
  prepare("SELECT day, COUNT(*), SUM(value) FROM events WHERE kind = ?1 AND day BETWEEN ?2 AND ?3 GROUP BY day",
          &perDay_);
  // A comparison is 1 or 0 in SQLite, so summing it counts matching rows. Rows without a lesson,
  // such as those of played, are left out, and the highest id marks the latest event.
  prepare(
      "SELECT lesson, SUM(kind = 'read'), SUM(kind = 'read' AND value = 1),"
      " MAX(CASE WHEN kind = 'finish' THEN value ELSE 0 END)"
      " FROM events WHERE lesson <> '' GROUP BY lesson ORDER BY MAX(id) DESC",
      &lessons_);
  // A letter tried five times with two passes gives three fails and five tries. Letters that never
  // failed are removed by HAVING.
  prepare(
      "SELECT letter, SUM(value = 0) AS fails, COUNT(*) AS tries FROM events"
      " WHERE kind = 'read' AND letter <> '' GROUP BY letter HAVING fails > 0"
      " ORDER BY fails DESC, tries ASC, letter ASC LIMIT ?1",
      &hardest_);
  prepare("DELETE FROM events", &clear_);
}

LearningLog::~LearningLog() {
  // Statements are finalised before the close, because sqlite3_close refuses a connection that
  // still has some. Finalising a null pointer does nothing.
  for (sqlite3_stmt* s : {insert_, perDay_, lessons_, hardest_, clear_}) sqlite3_finalize(s);
  if (db_) sqlite3_close(db_);
}

LearningLog& LearningLog::of(engine::World& world) {
  // Later calls find the holder created by the first one, so a world has a single connection.
  if (auto* holder = world.system<LogHolder>()) return holder->log;
  auto file = std::filesystem::path(world.app().persistentDataPath()) / kFile;
  auto* holder = static_cast<LogHolder*>(world.addSystem(std::make_unique<LogHolder>(file)));
  return holder->log;
}

void LearningLog::logError(const char* what) const {
  engine::Log::error(std::string("learning log: ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "not open"));
}

void LearningLog::add(const char* kind, const std::string& lesson, const std::string& letter, int value, TimePoint at) {
  if (!insert_) return;
  Use use{insert_};
  bindText(insert_, 1, localDay(at));
  bindText(insert_, 2, localStamp(at));
  bindText(insert_, 3, kind);
  bindText(insert_, 4, lesson);
  bindText(insert_, 5, letter);
  sqlite3_bind_int(insert_, 6, value);
  if (sqlite3_step(insert_) != SQLITE_DONE) logError("insert");
}

void LearningLog::lessonStarted(const std::string& lesson, TimePoint at) { add("start", lesson, "", 0, at); }

void LearningLog::lessonFinished(const std::string& lesson, int stars, TimePoint at) {
  add("finish", lesson, "", stars, at);
}

void LearningLog::readAloud(const std::string& lesson, const std::string& letter, bool passed, TimePoint at) {
  add("read", lesson, letter, passed ? 1 : 0, at);
}

void LearningLog::played(int seconds, TimePoint at) {
  // A play time of zero or less leaves no row.
  if (seconds > 0) add("play", "", "", seconds, at);
}

std::vector<int> LearningLog::perDay(const char* kind, TimePoint today, int days, int divisor) const {
  // The result always has one entry per requested day, starting at 0, so days without events and a
  // missing statement both read as zero. A negative count gives an empty list.
  std::vector<int> out(static_cast<size_t>(days > 0 ? days : 0), 0);
  if (!perDay_ || out.empty()) return out;
  std::map<std::string, size_t> slot;
  // With three days ending on 2024-03-01, the slots are 02-28 at 0, 02-29 at 1 and 03-01 at 2.
  for (int i = 0; i < days; ++i) slot[localDay(today, days - 1 - i)] = static_cast<size_t>(i);
  Use use{perDay_};
  bindText(perDay_, 1, kind);
  // "YYYY-MM-DD" sorts as text in date order, so the first and last keys of the map are the bounds
  // of the range.
  bindText(perDay_, 2, slot.begin()->first);
  bindText(perDay_, 3, slot.rbegin()->first);
  int rc;
  while ((rc = sqlite3_step(perDay_)) == SQLITE_ROW) {
    auto at = slot.find(column(perDay_, 0));
    if (at == slot.end()) continue;
    // With a divisor the values are summed and divided, and the remainder is dropped: 150 seconds
    // make 2 minutes. With 0 the rows are counted instead.
    sqlite3_int64 n = divisor > 0 ? sqlite3_column_int64(perDay_, 2) / divisor : sqlite3_column_int64(perDay_, 1);
    out[at->second] = static_cast<int>(n);
  }
  if (rc != SQLITE_DONE) logError("per day");
  return out;
}

std::vector<int> LearningLog::lessonsPerDay(TimePoint today, int days) const {
  return perDay("finish", today, days, 0);
}

std::vector<int> LearningLog::minutesPerDay(TimePoint today, int days) const { return perDay("play", today, days, 60); }

std::vector<LearningLog::LessonFigures> LearningLog::lessons() const {
  std::vector<LessonFigures> out;
  if (!lessons_) return out;
  Use use{lessons_};
  int rc;
  while ((rc = sqlite3_step(lessons_)) == SQLITE_ROW)
    out.push_back({column(lessons_, 0), sqlite3_column_int(lessons_, 1), sqlite3_column_int(lessons_, 2),
                   sqlite3_column_int(lessons_, 3)});
  // The loop also ends on an error; the rows read so far are still returned, and the error is
  // logged.
  if (rc != SQLITE_DONE) logError("lessons");
  return out;
}

std::vector<LearningLog::LetterFigures> LearningLog::hardestLetters(std::size_t count) const {
  std::vector<LetterFigures> out;
  if (!hardest_) return out;
  Use use{hardest_};
  sqlite3_bind_int64(hardest_, 1, static_cast<sqlite3_int64>(count));
  int rc;
  while ((rc = sqlite3_step(hardest_)) == SQLITE_ROW)
    out.push_back({column(hardest_, 0), sqlite3_column_int(hardest_, 1), sqlite3_column_int(hardest_, 2)});
  if (rc != SQLITE_DONE) logError("hardest letters");
  return out;
}

bool LearningLog::clear() {
  if (!clear_) return false;
  Use use{clear_};
  if (sqlite3_step(clear_) != SQLITE_DONE) {
    logError("clear");
    return false;
  }
  engine::Log::info("learning log cleared");
  return true;
}

}  // namespace pinyin
