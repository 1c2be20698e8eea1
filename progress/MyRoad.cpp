/*
 * Turns a string dictionary into one delimited text and back, with the splitting, ordering and
 * conversion helpers this needs. LayDictionary writes entries, dictionaryTostring sorts them with
 * cultureLess and joins them, and strigTodictionary cuts the text apart again through the
 * single-character StringSplit. The functions keep no state between calls.
 */
#include "progress/MyRoad.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Log.h"

namespace pinyin {

// Three passes give std::sort the strict order it needs: lower-cased bytes, then length, then
// case. So "canNnm" comes before "CuowuNum" ('a' before 'u' at the second letter), although plain
// byte order would put the capital first.
bool MyRoad::cultureLess(const std::string& a, const std::string& b) {
  // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
  // can hold in UTF-8 text.
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Lower case sorts before upper case.
    return std::islower(static_cast<unsigned char>(a[i])) != 0;
  }
  return false;
}

// The "null" marker keeps an entry's value visible in the joined text; PlayNum::newlayDaTa turns
// it back into empty text.
void MyRoad::LayDictionary(Dictionary& dictionary, const std::string& key, const std::string& val) {
  dictionary[key] = val.empty() ? "null" : val;
}

std::string MyRoad::dictionaryTostring(const Dictionary& parameters, const std::string& one, const std::string& tow) {
  std::vector<std::pair<std::string, std::string>> sorted(parameters.begin(), parameters.end());
  // The map iterates in byte order, so the entries are copied out and sorted again.
  std::sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) { return cultureLess(x.first, y.first); });
  std::string out;
  for (auto& [k, v] : sorted)
    if (!k.empty()) out += k + one + v + tow;
  // Drops the trailing separator, which works out for a one-character tow: {a:1, b:2} with "&" and
  // "_" becomes "a&1_b&2_" and then "a&1_b&2".
  if (!out.empty()) out.pop_back();
  return out;
}

std::optional<MyRoad::Dictionary> MyRoad::strigTodictionary(const std::string& parameter, const std::string& one,
                                                            char tow) {
  Dictionary out;
  // An empty separator would be found at position 0 of each piece and make every key empty.
  if (one.empty()) return std::nullopt;
  for (auto& piece : StringSplit(parameter, tow)) {
    size_t at = piece.find(one);
    if (at == std::string::npos) continue;
    // Only the first separator cuts, so "a&b&c" with "&" gives key "a" and value "b&c".
    std::string key = piece.substr(0, at);
    std::string value = piece.substr(at + one.size());
    // emplace does not overwrite, so a false result means the key was already there and the whole
    // text is refused.
    if (!out.emplace(key, value).second) return std::nullopt;
  }
  return out;
}

// Only these four spellings are recognised; anything else, empty text included, is logged and read
// as false.
bool MyRoad::StringToBool(const std::string& st) {
  if (st == "True" || st == "true") return true;
  if (st == "False" || st == "false") return false;
  engine::Log::error("StringToBool转换失败，强制转换为false，请检查string值");
  return false;
}

std::string MyRoad::StringReplaceNumber(const std::string& st, const std::string& read) {
  std::string out;
  for (char c : st) {
    // Each digit is replaced on its own, so "a12" with "x" becomes "axx".
    if (c >= '0' && c <= '9')
      out += read;
    else
      out += c;
  }
  return out;
}

std::vector<std::string> MyRoad::StringSplit(const std::string& st, char oj) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = st.find(oj, start);
    // "a__b" split at '_' gives "a", "" and "b"; empty input gives one empty piece.
    out.push_back(st.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::vector<std::string> MyRoad::StringSplit(const std::string& st, const std::vector<std::string>& oj) {
  std::vector<std::string> out;
  std::string cur;
  size_t i = 0;
  while (i < st.size()) {
    bool matched = false;
    // Separators are tried in list order and the first match wins, so a longer one must come
    // before its own prefix.
    for (auto& sep : oj) {
      // An empty separator would match without moving i forward, and the loop would not end.
      if (!sep.empty() && st.compare(i, sep.size(), sep) == 0) {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
        i += sep.size();
        matched = true;
        break;
      }
    }
    if (!matched) cur += st[i++];
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace pinyin
