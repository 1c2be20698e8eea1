#pragma once
// Short log lines to stderr, plus capture hooks that tests and the script runner read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }
  static void write(LogLevel level, std::string_view line);

  // Returns an id for removeSink. Sinks run in the order they were added.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // When quiet, lines still reach the sinks but not stderr.
  static void setQuiet(bool quiet);
};

// For log lines that echo text from outside (a server reply): at most maxBytes of it, cut at a
// character boundary, with the full length noted when cut.
constexpr size_t kLogExcerptBytes = 300;
std::string logExcerpt(std::string_view text, size_t maxBytes = kLogExcerptBytes);

// Keeps every line logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  size_t count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace engine
