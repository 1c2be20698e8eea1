/*
 * Sends each line to stderr and then to the registered sinks, all held in process-wide state
 * without locking. LogCapture is itself a sink that stores lines between its construction and
 * destruction.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Utf8.h"

namespace engine {
namespace {
struct SinkEntry {
  int id;
  Log::Sink sink;
};
// Built on first use, so code that runs during static initialization can already log.
std::vector<SinkEntry>& sinks() {
  static std::vector<SinkEntry> s;
  return s;
}
bool g_quiet = false;
int g_nextId = 1;
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  if (!g_quiet) {
    const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
  }
  // Copy: a sink may add or remove sinks.
  auto current = sinks();
  // A sink removed while this line is going out may still receive it; one added now starts with
  // the next line.
  for (auto& e : current) e.sink(level, line);
}

int Log::addSink(Sink sink) {
  int id = g_nextId++;
  sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::removeSink(int id) {
  auto& s = sinks();
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (it->id == id) {
      s.erase(it);
      return;
    }
  }
}

void Log::setQuiet(bool quiet) { g_quiet = quiet; }

std::string logExcerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The note comes on top of maxBytes: 500 ASCII bytes with a limit of 300 give 300 bytes and
  // "…(500 bytes)".
  return std::string(utf8Prefix(text, maxBytes)) + "…(" + std::to_string(text.size()) + " bytes)";
}

LogCapture::LogCapture() {
  id_ = Log::addSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not occurrences within a line.
size_t LogCapture::count(std::string_view text) const {
  size_t n = 0;
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
