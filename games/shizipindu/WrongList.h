#pragma once
// The stored wrong-character list, "|name1|name2", read and changed by whole entries.
#include <string>
#include <vector>

namespace pinyin::shizipindu {

// The entries in order; empty pieces are dropped.
std::vector<std::string> wrongEntries(const std::string& list);
// An entry equals name.
bool wrongListed(const std::string& list, const std::string& name);
// The list without the entries equal to name (the others keep their order and format).
std::string wrongWithout(const std::string& list, const std::string& name);

}  // namespace pinyin::shizipindu
