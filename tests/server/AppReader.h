#pragma once
// How the app reads the server's replies, step by step as its parsers do, so tests
// check the server's texts against the reader rather than against JSON.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pinyin::server::test {

inline std::vector<std::string> splitAt(const std::string &text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The progress download: pieces at ",", the "progress" piece's value without its first
// and last character, then entries at "_" and key&value. Nullopt where the app fails.
inline std::optional<std::map<std::string, std::string>> appReadsProgress(const std::string &reply) {
  std::map<std::string, std::string> members;
  for (const std::string &piece : splitAt(reply, ',')) {
    std::size_t colon = piece.find(':');
    if (colon == std::string::npos) continue;
    if (!members.emplace(piece.substr(0, colon), piece.substr(colon + 1)).second) return std::nullopt;
  }
  auto it = members.find("\"progress\"");
  if (it == members.end() || it->second.size() < 2) return std::nullopt;
  std::string value = it->second.substr(1, it->second.size() - 2);
  std::map<std::string, std::string> entries;
  for (const std::string &entry : splitAt(value, '_')) {
    std::size_t amp = entry.find('&');
    if (amp == std::string::npos) continue;
    if (!entries.emplace(entry.substr(0, amp), entry.substr(amp + 1)).second) return std::nullopt;
  }
  return entries;
}

// "/mp/auth" and the sign-in reads of "getUserByOpenid": every "[" and "]" deleted,
// then one JSON object.
inline nlohmann::json appReadsUser(std::string text) {
  std::erase(text, '[');
  std::erase(text, ']');
  return nlohmann::json::parse(text);
}

// The upload body exactly as the app writes it: a blank, then the two members with
// their values inserted without escaping.
inline std::string appUploadBody(const std::string &openid, const std::string &progress) {
  return " {\"openid\":\"" + openid + "\",\"progress\":\"" + progress + "\"}";
}

// The Huawei registration body as the app writes it.
inline std::string appInsertUserBody(const std::string &openid, const std::string &name, const std::string &url) {
  nlohmann::ordered_json body = {
      {"openid", openid}, {"nickname", name}, {"url", url}, {"appname", name}, {"usertype", "1"}};
  return " " + body.dump();
}

}  // namespace pinyin::server::test
