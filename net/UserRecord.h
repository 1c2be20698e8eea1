#pragma once
// A user record as the server sends it, read through its text form.
#include <optional>
#include <string>

namespace pinyin {

struct UserRecord {
  std::string id, openid, nickname, url, star;
};

// Reads one record from a bare object or an array of one object: every "[" and "]" is deleted
// first, then the members are read as text (numbers through their decimal text). None when the
// text is not such a record or lacks one of the required members.
std::optional<UserRecord> readUserRecord(std::string text, bool needStar = false);

}  // namespace pinyin
