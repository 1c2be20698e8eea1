/*
 * Splits the bar-separated list into whole entries, so looking for or removing "an" leaves "ang"
 * untouched.
 */
#include "games/shizipindu/WrongList.h"

#include <algorithm>

namespace pinyin::shizipindu {

std::vector<std::string> wrongEntries(const std::string& list) {
  std::vector<std::string> out;
  size_t at = 0;
  // "|a||b" gives a and b. At the last entry bar equals the size, so at passes it and the loop
  // ends.
  while (at <= list.size()) {
    size_t bar = list.find('|', at);
    if (bar == std::string::npos) bar = list.size();
    if (bar > at) out.push_back(list.substr(at, bar - at));
    at = bar + 1;
  }
  return out;
}

bool wrongListed(const std::string& list, const std::string& name) {
  auto entries = wrongEntries(list);
  return std::find(entries.begin(), entries.end(), name) != entries.end();
}

std::string wrongWithout(const std::string& list, const std::string& name) {
  std::string out;
  // Removing a from "|a|b|a" leaves "|b"; removing the last entry leaves an empty string.
  for (auto& e : wrongEntries(list))
    if (e != name) out += "|" + e;
  return out;
}

}  // namespace pinyin::shizipindu
