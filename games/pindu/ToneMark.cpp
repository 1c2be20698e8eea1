/*
 * Puts a tone mark on a pinyin syllable by looking up its final in fixed tables. The two- and
 * three-letter finals are tried first, then the single vowels, and the first one found is replaced
 * by its toned form at the same index. A ü after j, q, x or y is written as u.
 */
#include "games/pindu/ToneMark.h"

#include <array>

namespace pinyin::pindu {

namespace {

// Single finals in pass order, then each tone's forms at the same index.
constexpr std::array<const char*, 6> kDanYunMu = {"a", "e", "i", "u", "o", "ü"};
constexpr std::array<std::array<const char*, 6>, 4> kDanYunMuToned = {{
    {"ā", "ē", "ī", "ū", "ō", "ǖ"},
    {"á", "é", "í", "ú", "ó", "ǘ"},
    {"ǎ", "ě", "ǐ", "ǔ", "ǒ", "ǚ"},
    {"à", "è", "ì", "ù", "ò", "ǜ"},
}};

// The order decides which final wins: "guai" contains both "ai" and "ua", and since "ai" comes
// first, tone 1 gives "guāi". "ua" and "uo" therefore stay at the end. The toned rows below must
// keep the same order.
constexpr std::array<const char*, 17> kShuangYunMu = {"ai", "ei", "ui", "ao", "iu", "ie", "ou", "ong", "er",
                                                      "an", "en", "in", "un", "ün", "üe", "ua", "uo"};
constexpr std::array<std::array<const char*, 17>, 4> kShuangYunMuToned = {{
    {"āi", "ēi", "uī", "āo", "iū", "iē", "ōu", "ōng", "ēr", "ān", "ēn", "īn", "ūn", "ǖn", "üē", "uā", "uō"},
    {"ái", "éi", "uí", "áo", "iú", "ié", "óu", "óng", "ér", "án", "én", "ín", "ún", "ǘn", "üé", "uá", "uó"},
    {"ǎi", "ěi", "uǐ", "ǎo", "iǔ", "iě", "ǒu", "ǒng", "ěr", "ǎn", "ěn", "ǐn", "ǔn", "ǚn", "üě", "uǎ", "uǒ"},
    {"ài", "èi", "uì", "ào", "iù", "iè", "òu", "òng", "èr", "àn", "èn", "ìn", "ùn", "ǜn", "üè", "uà", "uò"},
}};

// ü after j, q, x or y is written u: the single final, "ün" and "üe".
constexpr std::array<const char*, 4> kJqxyU = {"ū", "ú", "ǔ", "ù"};
constexpr std::array<const char*, 4> kJqxyUn = {"ūn", "ún", "ǔn", "ùn"};
constexpr std::array<const char*, 4> kJqxyUe = {"uē", "ué", "uě", "uè"};

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool hasJqxy(std::string_view s) {
  for (const char* c : {"j", "q", "x", "y"})
    if (contains(s, c)) return true;
  return false;
}

// Searching resumes behind each hit, so inserted text is not replaced again. from must not be
// empty, or the loop would not advance.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  for (size_t hit; (hit = s.find(from, at)) != std::string_view::npos; at = hit + from.size()) {
    out.append(s.substr(at, hit - at));
    out.append(to);
  }
  out.append(s.substr(at));
  return out;
}

}  // namespace

// Returns nothing for a tone outside 1 to 4 or when the letters contain none of the listed finals,
// as with "b".
std::optional<ToneMarkResult> toneMark(std::string_view letters, int tone) {
  if (tone < 1 || tone > 4) return std::nullopt;
  const size_t t = static_cast<size_t>(tone - 1);
  std::string s(letters);
  for (size_t i = 0; i < kShuangYunMu.size(); ++i) {
    std::string_view match = kShuangYunMu[i];
    if (!contains(s, match)) continue;
    // match keeps the ü spelling while s changes, so the label is made by searching for "un" or
    // "ue". "jün" with tone 2 becomes "jun", labelled "jún"; "jüan" matches "an" and with tone 1
    // gives "juān".
    if (contains(s, "ü") && hasJqxy(s)) s = replaceAll(s, "ü", "u");
    ToneMarkResult r;
    if (match == "ün" && hasJqxy(s))
      r.label = replaceAll(s, "un", kJqxyUn[t]);
    else if (match == "üe" && hasJqxy(s))
      r.label = replaceAll(s, "ue", kJqxyUe[t]);
    else
      r.label = replaceAll(s, match, kShuangYunMuToned[t][i]);
    r.letters = std::move(s);
    r.multiLetter = true;
    return r;
  }
  // Reached when no longer final matched: "ma" with tone 3 gives "mǎ", "lü" with tone 4 gives
  // "lǜ", and "jü" with tone 3 gives "jǔ".
  for (size_t i = 0; i < kDanYunMu.size(); ++i) {
    std::string_view match = kDanYunMu[i];
    if (!contains(s, match)) continue;
    ToneMarkResult r;
    if (match == "ü" && hasJqxy(s))
      r.label = replaceAll(s, "ü", kJqxyU[t]);
    else
      r.label = replaceAll(s, match, kDanYunMuToned[t][i]);
    r.letters = std::move(s);
    return r;
  }
  return std::nullopt;
}

// Falls back to the unmarked letters, so tone 0 leaves "ma" as it is.
std::string toneMarkLabel(std::string_view letters, int tone) {
  auto r = toneMark(letters, tone);
  return r ? r->label : std::string(letters);
}

}  // namespace pinyin::pindu
