#pragma once
// Text and dictionary helpers for the player record's exchange form.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pinyin {

class MyRoad : public engine::Component {
 public:
  using Dictionary = std::map<std::string, std::string>;
  static inline engine::Ref<MyRoad> instance;
  void start() override { instance = this; }

  // Sets key to val; an empty stored value becomes "null".
  static void LayDictionary(Dictionary& dictionary, const std::string& key, const std::string& val);
  // key + one + value + tow for every non-empty key in culture-aware key order, last character dropped.
  static std::string dictionaryTostring(const Dictionary& parameters, const std::string& one, const std::string& tow);
  // Pieces split at tow; each piece holding one gives key (before it) and value (after it).
  // A repeated key gives none.
  static std::optional<Dictionary> strigTodictionary(const std::string& parameter, const std::string& one, char tow);
  static bool StringToBool(const std::string& st);
  static std::string StringReplaceNumber(const std::string& st, const std::string& read);
  // At a single character: empty pieces kept. At texts: empty pieces dropped.
  static std::vector<std::string> StringSplit(const std::string& st, char oj);
  static std::vector<std::string> StringSplit(const std::string& st, const std::vector<std::string>& oj);

  // Culture-aware order: letters compare case-insensitively first, lower case first on a tie.
  static bool cultureLess(const std::string& a, const std::string& b);
};

}  // namespace pinyin
