#pragma once
// What the child did, kept on this device only for the parents' page: lessons started and
// finished, read-aloud results and minutes played, one row per event in one SQLite file of the
// data folder. Days are the device's local dates. Nothing here is sent to the server.
// Errors are logged, never thrown; a log whose file cannot be opened records nothing.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class World;
}

namespace pinyin {

class LearningLog {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static constexpr const char* kFile = "learning.sqlite";

  explicit LearningLog(std::filesystem::path file);
  ~LearningLog();
  LearningLog(const LearningLog&) = delete;
  LearningLog& operator=(const LearningLog&) = delete;

  // The world's own log, in its data folder, opened on first use.
  static LearningLog& of(engine::World& world);

  void lessonStarted(const std::string& lesson, TimePoint at);
  void lessonFinished(const std::string& lesson, int stars, TimePoint at);
  // letter is empty when the lesson teaches no single letter.
  void readAloud(const std::string& lesson, const std::string& letter, bool passed, TimePoint at);
  void played(int seconds, TimePoint at);

  // One entry per local day, the oldest first, ending with the day of today.
  std::vector<int> lessonsPerDay(TimePoint today, int days) const;
  std::vector<int> minutesPerDay(TimePoint today, int days) const;

  struct LessonFigures {
    std::string lesson;
    int tries = 0;   // read-aloud attempts
    int passes = 0;  // of which passed
    int stars = 0;   // the most stars of one finish
    bool operator==(const LessonFigures&) const = default;
  };
  // Every lesson with an event, the one with the latest event first.
  std::vector<LessonFigures> lessons() const;

  struct LetterFigures {
    std::string letter;
    int fails = 0;
    int tries = 0;
    bool operator==(const LetterFigures&) const = default;
  };
  // Letters with failed attempts, the most failed first; on a tie the one with fewer attempts
  // (the worse share), then by letter.
  std::vector<LetterFigures> hardestLetters(std::size_t count) const;

  // Removes every event; false when the file could not be changed.
  bool clear();

  const std::filesystem::path& file() const { return file_; }

  // Local date "YYYY-MM-DD" of a time, and of the day count days before it.
  static std::string localDay(TimePoint at, int daysBefore = 0);

 private:
  void add(const char* kind, const std::string& lesson, const std::string& letter, int value, TimePoint at);
  std::vector<int> perDay(const char* kind, TimePoint today, int days, int divisor) const;
  void logError(const char* what) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* perDay_ = nullptr;
  sqlite3_stmt* lessons_ = nullptr;
  sqlite3_stmt* hardest_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};

}  // namespace pinyin
