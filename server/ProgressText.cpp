/*
 * Checks uploaded progress text, counts the lessons it records, and builds the download reply. The
 * first two steps cut the text at "_" with the same helper and work on views into the caller's
 * buffer, so nothing is copied and no view outlives the call. Counting does not validate: it
 * simply finds nothing in text it cannot read.
 */
#include "server/ProgressText.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace pinyin::server {

namespace {

// Empty parts are kept, so "a__b" gives "a", "" and "b", and a trailing separator gives a last
// empty part. progressTextProblem relies on this to refuse doubled or trailing "_".
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::optional<std::string> progressTextProblem(std::string_view text) {
  if (text.empty()) return "progress is empty";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return "progress holds a control character";
    if (c == ',' || c == '"' || c == '\\') return "progress holds a comma, quote or backslash";
  }
  std::set<std::string_view> keys;
  for (std::string_view entry : split(text, '_')) {
    std::size_t amp = entry.find('&');
    // An empty key is refused, an empty value is not: "a&" passes, "&a" fails.
    if (amp == std::string_view::npos || amp == 0) return "progress entry is not key&value";
    if (!keys.insert(entry.substr(0, amp)).second) return "progress repeats a key";
  }
  return std::nullopt;
}

std::int64_t countLessons(std::string_view text) {
  std::string_view played;
  for (std::string_view entry : split(text, '_')) {
    std::size_t amp = entry.find('&');
    if (amp != std::string_view::npos && entry.substr(0, amp) == "alreadyPlayscName") {
      played = entry.substr(amp + 1);
      break;
    }
  }
  std::set<std::string_view> scenes;
  std::size_t i = 0;
  while (i < played.size()) {
    // A name is two digits and a run of lower-case letters. In "101a" the scan fails at the first
    // 1, moves one character, then takes "01a".
    if (i + 2 < played.size() && isDigit(played[i]) && isDigit(played[i + 1]) && isLower(played[i + 2])) {
      std::size_t end = i + 2;
      while (end < played.size() && isLower(played[end])) ++end;
      scenes.insert(played.substr(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  return static_cast<std::int64_t>(scenes.size());
}

std::string progressReply(std::int64_t userId, std::string_view progress, std::int64_t star) {
  // nlohmann::json keeps members sorted by name: id, progress, star.
  nlohmann::json reply = {{"id", userId}, {"progress", std::string(progress)}, {"star", star}};
  // A row stored by other means may hold bytes that are not UTF-8: they come back as U+FFFD.
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pinyin::server
