// The learning log over a real SQLite file: events in, the parents' figures out. Days are local
// dates, so a test builds its times from local dates too.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/TempFolder.h"
#include "progress/LearningLog.h"

namespace pinyin::test {
namespace {

using TimePoint = LearningLog::TimePoint;

TimePoint local(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class LearningLogTest : public ::testing::Test {
 protected:
  engine::test::TempFolder data;
  std::filesystem::path file() const { return data.path() / "nested" / LearningLog::kFile; }
};

// The 30-day window ends today and crosses a year's end; a day starts at local midnight.
TEST_F(LearningLogTest, PerDayBucketsFollowLocalMidnightAndTheWindowEdges) {
  const TimePoint today = local(2027, 1, 11, 9, 30);
  {
    LearningLog log(file());
    for (TimePoint at : {
             local(2026, 12, 12, 23, 59, 59),                            // the day before the window: left out
             local(2026, 12, 13, 0, 0, 0),                               // the window's first day (slot 0)
             local(2026, 12, 31, 23, 59, 59),                            // the last of the year (slot 18)
             local(2027, 1, 1, 0, 0, 0),                                 // the first of the next (slot 19)
             local(2027, 1, 10, 23, 59, 59),                             // yesterday
             local(2027, 1, 11, 0, 0, 0),                                // today, twice
             local(2027, 1, 11, 23, 0, 0), local(2027, 1, 12, 0, 0, 0),  // tomorrow: left out
         })
      log.lessonFinished("01a", 3, at);
    log.lessonStarted("02o", today);  // starts are not finishes
    // Minutes are whole minutes of the day's seconds.
    for (int i = 0; i < 3; ++i) log.played(60, local(2027, 1, 11, 8, i));
    log.played(59, local(2027, 1, 11, 8, 59));
    log.played(60, local(2027, 1, 10, 23, 59, 30));
    log.played(60, local(2027, 1, 11, 0, 0, 30));
  }
  LearningLog log(file());  // read back from the file
  std::vector<int> lessons = log.lessonsPerDay(today, 30);
  ASSERT_EQ(lessons.size(), 30u);
  std::vector<int> expected(30, 0);
  expected[0] = 1;
  expected[18] = 1;
  expected[19] = 1;
  expected[28] = 1;
  expected[29] = 2;
  EXPECT_EQ(lessons, expected);

  std::vector<int> minutes = log.minutesPerDay(today, 30);
  ASSERT_EQ(minutes.size(), 30u);
  EXPECT_EQ(minutes[29], 4);  // 3 × 60 + 59 + 60 seconds
  EXPECT_EQ(minutes[28], 1);
  EXPECT_EQ(log.minutesPerDay(today, 1), std::vector<int>{4});
  EXPECT_EQ(LearningLog::localDay(today, 29), "2026-12-13");
}

TEST_F(LearningLogTest, LessonsAndHardestLettersFromReadAloudResults) {
  LearningLog log(file());
  const TimePoint at = local(2027, 3, 5);
  struct Read {
    const char* lesson;
    const char* letter;
    bool passed;
  };
  // a: 2 fails of 3; o: 2 of 2; e: 1 of 5; i: none failed; a practice page has no letter.
  for (Read r : std::vector<Read>{{"01a", "a", false},
                                  {"01a", "a", true},
                                  {"01a", "a", false},
                                  {"02o", "o", false},
                                  {"02o", "o", false},
                                  {"03e", "e", true},
                                  {"03e", "e", true},
                                  {"03e", "e", false},
                                  {"03e", "e", true},
                                  {"03e", "e", true},
                                  {"04i", "i", true},
                                  {"duyidu", "", false}})
    log.readAloud(r.lesson, r.letter, r.passed, at);
  log.lessonFinished("01a", 4, at);
  log.lessonFinished("01a", 6, at);
  log.lessonFinished("01a", 5, at);
  log.lessonStarted("05u", at);

  using L = LearningLog::LetterFigures;
  EXPECT_EQ(log.hardestLetters(5), (std::vector<L>{{"o", 2, 2}, {"a", 2, 3}, {"e", 1, 5}}));
  EXPECT_EQ(log.hardestLetters(2), (std::vector<L>{{"o", 2, 2}, {"a", 2, 3}}));

  using F = LearningLog::LessonFigures;
  // The lesson with the latest event first; stars are the best finish.
  EXPECT_EQ(log.lessons(), (std::vector<F>{{"05u", 0, 0, 0},
                                           {"01a", 3, 1, 6},
                                           {"duyidu", 1, 0, 0},
                                           {"04i", 1, 1, 0},
                                           {"03e", 5, 4, 0},
                                           {"02o", 2, 0, 0}}));
}

TEST_F(LearningLogTest, ClearEmptiesTheFileForGood) {
  {
    LearningLog log(file());
    log.lessonFinished("01a", 2, local(2027, 3, 5));
    log.readAloud("01a", "a", false, local(2027, 3, 5));
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_TRUE(log.clear());
    EXPECT_TRUE(log.lessons().empty());
  }
  LearningLog log(file());
  EXPECT_TRUE(log.lessons().empty());
  EXPECT_TRUE(log.hardestLetters(3).empty());
  EXPECT_EQ(log.lessonsPerDay(local(2027, 3, 5), 3), (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace pinyin::test
