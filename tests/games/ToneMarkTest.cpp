// The tone-mark rule against standard placement over every syllable of standard pinyin, and the
// pinyin-tonemark command the content tools call.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "games/pindu/ToneMark.h"

namespace pinyin::test {
namespace {

// Every syllable of standard pinyin as it is written (ü after n and l only).
const char* const kSyllables =
    "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang "
    "cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan "
    "chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de dei den deng di dia "
    "dian diao die ding diu dong dou du duan dui dun duo e ei en eng er fa fan fang fei fen feng fo "
    "fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai han "
    "hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie "
    "jin jing jiong jiu ju juan jue jun ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan "
    "kuang kui kun kuo la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long "
    "lou lu luan lun luo lü lüe ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo "
    "mou mu na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan "
    "nuo nü nüe o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian "
    "qiang qiao qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru rua "
    "ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi "
    "shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo ta tai tan tang "
    "tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo wu "
    "xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo "
    "yong you yu yuan yue yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei "
    "zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun "
    "zuo";

// Splits at any whitespace. The syllable table is one long string joined from its lines, so the
// space before each closing quote keeps the last word of a line apart from the first of the next.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// UTF-8 of one code point.
std::string utf8(char32_t c) {
  // The marked vowels used below lie between U+00E0 and U+01DC and so take the two-byte branch:
  // U+01CE (ǎ) becomes C7 8E. The last branch reaches up to U+FFFF only.
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The peer: standard placement (a; else o or e; else the second of iu and ui; else the one
// vowel), with the precomposed letters by code point.
std::string standardPlacement(const std::string& syllable, int tone) {
  // Each row holds the letter for tones 1 to 4 in order and is read at tone - 1, so the tone must
  // lie in that range. Nothing here checks it.
  static const std::map<std::string, std::array<char32_t, 4>> marked = {
      {"a", {0x0101, 0x00E1, 0x01CE, 0x00E0}}, {"e", {0x0113, 0x00E9, 0x011B, 0x00E8}},
      {"i", {0x012B, 0x00ED, 0x01D0, 0x00EC}}, {"o", {0x014D, 0x00F3, 0x01D2, 0x00F2}},
      {"u", {0x016B, 0x00FA, 0x01D4, 0x00F9}}, {"ü", {0x01D6, 0x01D8, 0x01DA, 0x01DC}}};
  size_t at = std::string::npos;
  std::string vowel;
  // The first vowel found wins and later calls change nothing, so the order of the calls below is
  // the order of precedence.
  auto pick = [&](const std::string& v, size_t pos) {
    if (at == std::string::npos && pos != std::string::npos) {
      at = pos;
      vowel = v;
    }
  };
  pick("a", syllable.find('a'));
  pick("o", syllable.find('o'));
  pick("e", syllable.find('e'));
  // The pairs are tried before the single vowels and point at their second letter. In "liu" the
  // mark goes on "u" at index 2, where the plain search for "i" would have stopped at index 1.
  if (syllable.find("iu") != std::string::npos) pick("u", syllable.find("iu") + 1);
  if (syllable.find("ui") != std::string::npos) pick("i", syllable.find("ui") + 1);
  pick("ü", syllable.find("ü"));
  pick("i", syllable.find('i'));
  pick("u", syllable.find('u'));
  if (at == std::string::npos) return syllable;
  // The vowel's length in bytes is skipped, which is 2 for "ü" and 1 for the others. "lü" in tone
  // 3 is "l", then "ǚ", then nothing.
  return syllable.substr(0, at) + utf8(marked.at(vowel)[tone - 1]) + syllable.substr(at + vowel.size());
}

TEST(ToneMarkTest, EverySyllableInFourTonesTakesTheStandardPlacement) {
  // ü written as the tiles spell it after j, q, x, y: the first pass writes it back as u.
  std::vector<std::pair<std::string, std::string>> cases;  // stored letters, standard written form
  for (auto& s : words(kSyllables)) {
    cases.push_back({s, s});
    // After these four letters a written "u" directly behind the initial stands for "ü", so the
    // syllable is tested in both spellings: "juan" also as "jüan", with "juan" still the written
    // form. "you" is left out, since its second letter is "o".
    if ((s[0] == 'j' || s[0] == 'q' || s[0] == 'x' || s[0] == 'y') && s.size() > 1 && s[1] == 'u')
      cases.push_back({s.substr(0, 1) + "ü" + s.substr(2), s});
  }
  // Guards the table itself: if it were cut short or split wrongly, the loops would pass with
  // little tested.
  ASSERT_GT(cases.size(), 400u);
  // Differences are collected and reported together, so one run shows every syllable that a change
  // to the rule has broken.
  std::set<std::string> differing;
  for (auto& [letters, written] : cases)
    for (int tone = 1; tone <= 4; ++tone) {
      std::string ours = pindu::toneMarkLabel(letters, tone);
      // Placement is worked out from the written form, not from the stored letters, so "jüe" in
      // tone 2 must give "jué".
      if (ours != standardPlacement(written, tone)) differing.insert(letters + " " + std::to_string(tone));
    }
  // The text is built only when the check fails. It takes each entry apart again, with the letters
  // up to the space and the tone as the last character.
  EXPECT_TRUE(differing.empty()) << [&] {
    std::string all;
    for (auto& d : differing) all += d + " -> " + pindu::toneMarkLabel(d.substr(0, d.find(' ')), d.back() - '0') + "\n";
    return all;
  }();
}

// Pins down the three results of toneMark(): the label, the letters as stored afterwards, and
// whether a group of several letters matched. Such a match also writes "ü" back as "u" where
// spelling asks for it, so "jüan" is stored as "juan". A single-letter match changes only the
// label: "jü" shows "jū" but stays "jü". After "l" the "ü" is kept in both.
TEST(ToneMarkTest, PassesAndWrittenBackLetters) {
  struct Case {
    const char* letters;
    int tone;
    const char* label;   // "" for no match
    const char* stored;  // the letters afterwards
    bool multi;
  } cases[] = {
      {"kuai", 4, "kuài", "kuai", true},  // "ai" comes before "ua"
      {"gui", 2, "guí", "gui", true},
      {"liu", 2, "liú", "liu", true},
      {"xue", 1, "xuē", "xue", false},
      {"jia", 3, "jiǎ", "jia", false},
      {"lü", 3, "lǚ", "lü", false},
      {"jü", 1, "jū", "jü", false},
      {"lüe", 4, "lüè", "lüe", true},
      {"jüan", 1, "juān", "juan", true},
      {"jün", 4, "jùn", "jun", true},
      {"xüe", 2, "xué", "xue", true},
      {"mama", 1, "māmā", "mama", false},  // every occurrence
      {"baibai", 4, "bàibài", "baibai", true},
      {"bbb", 1, "", "bbb", false},
      {"ma", 0, "", "ma", false},
      {"ma", 5, "", "ma", false},
      {"hng", 2, "", "hng", false},  // interjections without a vowel keep no mark
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.letters) + " " + std::to_string(c.tone));
    auto r = pindu::toneMark(c.letters, c.tone);
    // An empty label marks a row without a match. toneMark() then returns nothing, while
    // toneMarkLabel() falls back to the letters as given. The row ends here because there is no
    // result to read.
    if (!*c.label) {
      EXPECT_FALSE(r);
      EXPECT_EQ(pindu::toneMarkLabel(c.letters, c.tone), c.letters);
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->label, c.label);
    EXPECT_EQ(r->letters, c.stored);
    EXPECT_EQ(r->multiLetter, c.multi);
  }
}

TEST(ToneMarkTest, TheCommandPrintsOneLabelALine) {
  std::filesystem::path tool = std::filesystem::path(PINYIN_BINARY_DIR) / "tools/tonemark/pinyin-tonemark";
  // The process number in the name keeps test runs at the same time from writing to each other's
  // input.
  std::filesystem::path in = std::filesystem::temp_directory_path() / ("tonemark-" + std::to_string(::getpid()));
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the command opens it. The input also covers a line without a match ("bbb 3") and one
  // without a tone ("ma"). Both have to come back as bare letters on a line of their own, so that
  // output lines stay in step with input lines.
  std::ofstream(in) << "kuai 4\nlüe 2\njüan 1\nbbb 3\nma\n";
  FILE* p = ::popen((tool.string() + " < " + in.string()).c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // Waits for the command to end, and only then is its input file removed. A status other than 0
  // also shows up a command that could not be run.
  EXPECT_EQ(::pclose(p), 0);
  std::filesystem::remove(in);
  EXPECT_EQ(out, "kuài\nlüé\njuān\nbbb\nma\n");
}

}  // namespace
}  // namespace pinyin::test
