#pragma once
// The player's progress text as clients upload it: entries key&value joined by "_".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pinyin::server {

// Why the text cannot be stored, or nullopt when it is fine. Stored texts must come
// back byte for byte in the download reply, which clients split at "," and read
// without JSON unescaping, so commas, quotes, backslashes and control characters are refused.
std::optional<std::string> progressTextProblem(std::string_view text);

// Number of distinct lesson scene names ("01a", "24zh") in the alreadyPlayscName entry.
std::int64_t countLessons(std::string_view text);

// Download reply: {"id":7,"progress":"...","star":2}. "progress" is neither the first
// nor the last member and has no blanks around its colon.
std::string progressReply(std::int64_t userId, std::string_view progress, std::int64_t star);

}  // namespace pinyin::server
