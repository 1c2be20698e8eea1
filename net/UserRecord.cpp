/*
 * Turns the server's user reply into a record of plain strings, or none if it does not fit.
 */
#include "net/UserRecord.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace pinyin {

namespace {
std::optional<std::string> member(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_number()) return it->dump();
  // Null counts as present but empty, so a record with a null nickname is still accepted.
  if (it->is_null()) return std::string();
  return std::nullopt;
}
}  // namespace

std::optional<UserRecord> readUserRecord(std::string text, bool needStar) {
  // "[{...}]" becomes "{...}", while "[]" becomes empty text and two objects are left joined by a
  // comma; neither of those parses.
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; }), text.end());
  // The false argument makes bad JSON return a discarded value instead of throwing.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto id = member(j, "id"), openid = member(j, "openid"), nickname = member(j, "nickname"), url = member(j, "url");
  if (!id || !openid || !nickname || !url) return std::nullopt;
  UserRecord r{*id, *openid, *nickname, *url, member(j, "star").value_or("")};
  // Tests only that the key exists, so a null star passes and reads as empty.
  if (needStar && !j.contains("star")) return std::nullopt;
  return r;
}

}  // namespace pinyin
