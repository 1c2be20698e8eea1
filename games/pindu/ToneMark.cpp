/*
 * Puts a tone mark on spelled letters by searching them for a known final and swapping in the
 * toned form from the same index. Multi-letter finals are tried before single vowels, and the
 * first hit ends the search. Letters are UTF-8 and matched as byte strings, so a search for u does
 * not hit ü.
 */
#include "games/pindu/ToneMark.h"

#include <array>
#include <string>
#include <vector>

namespace pinyin::pindu {

namespace {

// ü after j, q, x or y is written u: the single final, "ün" and "üe".
constexpr std::array<const char*, 4> kJqxyU = {"ū", "ú", "ǔ", "ù"};
constexpr std::array<const char*, 4> kJqxyUn = {"ūn", "ún", "ǔn", "ùn"};
constexpr std::array<const char*, 4> kJqxyUe = {"uē", "ué", "uě", "uè"};

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Looks anywhere in the letters, not just at the front.
bool hasJqxy(std::string_view s) {
  for (const char* c : {"j", "q", "x", "y"})
    if (contains(s, c)) return true;
  return false;
}

// from must not be empty: find would then hit at the same place forever. The match.empty() tests
// in toneMark keep empty table entries away from here.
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

// Any tone but 1 to 3 gets the fourth table, so toneMark checks the range first.
const std::vector<std::string>& ToneTables::danToned(int tone) const {
  switch (tone) {
    case 1:
      return DanYunMu_ShengDiao1;
    case 2:
      return DanYunMu_ShengDiao2;
    case 3:
      return DanYunMu_ShengDiao3;
    default:
      return DanYunMu_ShengDiao4;
  }
}

const std::vector<std::string>& ToneTables::shuangToned(int tone) const {
  switch (tone) {
    case 1:
      return ShuangYunMu_ShengDiao1;
    case 2:
      return ShuangYunMu_ShengDiao2;
    case 3:
      return ShuangYunMu_ShengDiao3;
    default:
      return ShuangYunMu_ShengDiao4;
  }
}

std::optional<ToneMarkResult> toneMark(std::string_view letters, int tone, const ToneTables& tables) {
  if (tone < 1 || tone > 4) return std::nullopt;
  const size_t t = static_cast<size_t>(tone - 1);
  const auto& shuangToned = tables.shuangToned(tone);
  const auto& danToned = tables.danToned(tone);
  std::string s(letters);
  for (size_t i = 0; i < tables.ShuangYunMu.size() && i < shuangToned.size(); ++i) {
    std::string_view match = tables.ShuangYunMu[i];
    if (match.empty() || !contains(s, match)) continue;
    // Rewritten before the mark goes on, so the stored letters change too: "jün" with tone 2
    // becomes "jun" with the label "jún".
    if (contains(s, "ü") && hasJqxy(s)) s = replaceAll(s, "ü", "u");
    ToneMarkResult r;
    if (match == "ün" && hasJqxy(s))
      r.label = replaceAll(s, "un", kJqxyUn[t]);
    else if (match == "üe" && hasJqxy(s))
      r.label = replaceAll(s, "ue", kJqxyUe[t]);
    else
      r.label = replaceAll(s, match, shuangToned[i]);
    r.letters = std::move(s);
    r.multiLetter = true;
    return r;
  }
  // Table order decides here: "jia" holds both a and i, and a comes first, so tone 1 gives "jiā".
  for (size_t i = 0; i < tables.DanYunMu.size() && i < danToned.size(); ++i) {
    std::string_view match = tables.DanYunMu[i];
    if (match.empty() || !contains(s, match)) continue;
    ToneMarkResult r;
    // Only the label changes to u in this pass: "jü" with tone 1 shows "jū" while the letters stay
    // "jü".
    if (match == "ü" && hasJqxy(s))
      r.label = replaceAll(s, "ü", kJqxyU[t]);
    else
      r.label = replaceAll(s, match, danToned[i]);
    r.letters = std::move(s);
    return r;
  }
  return std::nullopt;
}

std::string toneMarkLabel(std::string_view letters, int tone) {
  auto r = toneMark(letters, tone);
  return r ? r->label : std::string(letters);
}

}  // namespace pinyin::pindu
