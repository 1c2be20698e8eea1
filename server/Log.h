#pragma once
// One-line log output with a capture hook for tests.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace pinyin::server {

class Log {
 public:
  using Sink = std::function<void(const std::string &line)>;

  // Lines go to stderr unless a sink is set.
  void setSink(Sink sink);
  void info(std::string_view message);
  void error(std::string_view message);

 private:
  void write(std::string_view level, std::string_view message);

  std::mutex mutex_;
  Sink sink_;
};

// Returns the text with control characters replaced, so one message stays one line.
std::string oneLine(std::string_view text);

// A phone number shown as 138****5678.
std::string maskMobile(std::string_view mobile);

}  // namespace pinyin::server
