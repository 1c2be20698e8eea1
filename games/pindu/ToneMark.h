#pragma once
// Where the tone mark goes on spelled letters: two table passes, first match wins.
#include <optional>
#include <string>
#include <string_view>

namespace pinyin::pindu {

struct ToneMarkResult {
  std::string label;         // the letters with the mark, as the answer label shows them
  std::string letters;       // the stored letters afterwards (ü written u after j, q, x, y in the first pass)
  bool multiLetter = false;  // matched by the multi-letter pass
};

// Tone 1..4 on the stored letters; nothing when the tone is out of range or no final matches.
std::optional<ToneMarkResult> toneMark(std::string_view letters, int tone);

// The label a tone button would show: the marked letters, or the letters unchanged.
std::string toneMarkLabel(std::string_view letters, int tone);

}  // namespace pinyin::pindu
