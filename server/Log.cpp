/*
 * Builds one timestamped UTC line per message and passes it to the sink, or to stderr when none is
 * set. The mutex guards both the sink and the output, so lines from several threads don't mix.
 */
#include "server/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pinyin::server {

void Log::setSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void Log::info(std::string_view message) { write("info", message); }
void Log::error(std::string_view message) { write("error", message); }

void Log::write(std::string_view level, std::string_view message) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::string line = std::string(stamp) + " " + std::string(level) + " " + oneLine(message);
  // The sink runs under this lock, so it must not log to the same Log.
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
}

std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Bytes from 0x80 up pass through, which keeps UTF-8 text whole.
  for (unsigned char c : text) out += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
  return out;
}

std::string maskMobile(std::string_view mobile) {
  if (mobile.size() < 7) return std::string(mobile.size(), '*');
  std::string out(mobile);
  // With 11 digits, indexes 3 to 6 are starred.
  for (std::size_t i = 3; i + 4 < out.size(); ++i) out[i] = '*';
  return out;
}

}  // namespace pinyin::server
