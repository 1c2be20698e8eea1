#pragma once
// Where the tone mark goes on spelled letters: two table passes, first match wins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinyin::pindu {

// The finals the rule looks for, in pass order, and each tone's forms at the same index. The
// defaults are the standard tables; a tone button carries them as fields that content may set.
struct ToneTables {
  std::vector<std::string> DanYunMu{"a", "e", "i", "u", "o", "ü"};
  std::vector<std::string> DanYunMu_ShengDiao1{"ā", "ē", "ī", "ū", "ō", "ǖ"};
  std::vector<std::string> DanYunMu_ShengDiao2{"á", "é", "í", "ú", "ó", "ǘ"};
  std::vector<std::string> DanYunMu_ShengDiao3{"ǎ", "ě", "ǐ", "ǔ", "ǒ", "ǚ"};
  std::vector<std::string> DanYunMu_ShengDiao4{"à", "è", "ì", "ù", "ò", "ǜ"};
  std::vector<std::string> ShuangYunMu{"ai", "ei", "ui", "ao", "iu", "ie", "ou", "ong", "er",
                                       "an", "en", "in", "un", "ün", "üe", "ua", "uo"};
  std::vector<std::string> ShuangYunMu_ShengDiao1{"āi", "ēi", "uī", "āo", "iū", "iē", "ōu", "ōng", "ēr",
                                                  "ān", "ēn", "īn", "ūn", "ǖn", "üē", "uā", "uō"};
  std::vector<std::string> ShuangYunMu_ShengDiao2{"ái", "éi", "uí", "áo", "iú", "ié", "óu", "óng", "ér",
                                                  "án", "én", "ín", "ún", "ǘn", "üé", "uá", "uó"};
  std::vector<std::string> ShuangYunMu_ShengDiao3{"ǎi", "ěi", "uǐ", "ǎo", "iǔ", "iě", "ǒu", "ǒng", "ěr",
                                                  "ǎn", "ěn", "ǐn", "ǔn", "ǚn", "üě", "uǎ", "uǒ"};
  std::vector<std::string> ShuangYunMu_ShengDiao4{"ài", "èi", "uì", "ào", "iù", "iè", "òu", "òng", "èr",
                                                  "àn", "èn", "ìn", "ùn", "ǜn", "üè", "uà", "uò"};

  // The toned table of tone 1..4.
  const std::vector<std::string>& danToned(int tone) const;
  const std::vector<std::string>& shuangToned(int tone) const;
};

struct ToneMarkResult {
  std::string label;         // the letters with the mark, as the answer label shows them
  std::string letters;       // the stored letters afterwards (ü written u after j, q, x, y in the first pass)
  bool multiLetter = false;  // matched by the multi-letter pass
};

// Tone 1..4 on the stored letters; nothing when the tone is out of range or no final matches. An
// entry without a toned form at its index (tables of unequal length) is passed over.
std::optional<ToneMarkResult> toneMark(std::string_view letters, int tone, const ToneTables& tables = {});

// The label a tone button would show: the marked letters, or the letters unchanged.
std::string toneMarkLabel(std::string_view letters, int tone);

}  // namespace pinyin::pindu
