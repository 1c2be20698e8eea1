// What the voice says and how loud: the spoken forms of the narration, the rules that make them,
// and the levels of every clip the build ships.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = PINYIN_ASSETS_DIR;
const fs::path kMedia = kAssets.parent_path() / "tools/media";

struct Run {
  int status = -1;
  std::string out;
};

Run run(const std::string& cmd) {
  Run r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.status = pclose(p);
  return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(Voice, EveryNarrationLineIsReadAsMandarinFromItsSpokenForm) {
  auto r = run("python3 " + quoted(kMedia / "check_voice.py") + " lines --assets " + quoted(kAssets));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("lines checked"), std::string::npos) << r.out;
}

TEST(Voice, EveryShippedClipIsAtOneLoudnessUnderThePeakLimit) {
  auto r = run("python3 " + quoted(kMedia / "check_voice.py") + " levels " +
               quoted(fs::path(PINYIN_BINARY_DIR) / "media") + " " + quoted(kAssets / "builtin"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("clips measured"), std::string::npos) << r.out;
}

// The rules the converter's readings go through, on [char, reading] lists as it gives them.
TEST(Voice, SpokenFormsReadLettersTonesAndErhuaAsTaught) {
  struct Case {
    const char* chars;  // Python list of [char, reading]
    const char* said;
  } cases[] = {
      // A bare vowel is its sound in the first tone, never an English letter name.
      {R"([["张","zhāng"],["大","dà"],["嘴","zuǐ"],["巴","ba"],["，",""],["a",""],["，",""],["a",""],["。",""]])",
       "zhāng dà zuǐ ba, ā, ā."},
      {R"([["读","dú"],[" ",""],["ü",""],["！",""]])", "dú ǖ!"},
      // An initial with its reading vowel; a tone number or mark as written, ü as u after j q x y.
      {R"([["b",""],["，",""],["z","" ],["h",""],["，",""],["l",""],["v",""],["4",""],["，",""],["j",""],["v",""],["4",""]])",
       "bō, zhī, lǜ, jù."},
      {R"([["y",""],["ǘ",""],["、",""],["a",""],["1",""]])", "yú, ā."},
      // A third tone before a third is read as a second; a pause ends the run.
      {R"([["你","nǐ"],["好","hǎo"],["，",""],["小","xiǎo"],["鸟","niǎo"],["。",""]])", "ní hǎo, xiáo niǎo."},
      {R"([["我","wǒ"],["，",""],["好","hǎo"]])", "wǒ, hǎo."},
      // A letter sound keeps the tone it teaches before a third tone.
      {R"([["z",""],["h",""],["i",""],["3",""],[" ",""],["里","lǐ"]])", "zhǐ lǐ."},
      // 儿 after a word is its erhua ending; as a word of its own it keeps its syllable.
      {R"([["花","huā"],["儿","ér"],["开","kāi"],["了","le"],["。",""]])", "huār kāi le."},
      {R"([["女","nǚ"],["儿","ér"]])", "nǚ ér."},
      // Stacked punctuation gives one pause, the strongest.
      {R"([["真","zhēn"],["棒","bàng"],["—",""],["—",""],["！",""],["对","duì"]])", "zhēn bàng! duì."},
  };
  std::string program = "import sys; sys.path.insert(0, " + quoted(kMedia) + "); import spoken\n";
  for (const auto& c : cases) {
    program += "c = " + std::string(c.chars) + "\nprint(spoken.spoken_form(c, ''.join(x[0] for x in c)))\n";
  }
  auto r = run("python3 -c \"$(cat <<'PYEOF'\n" + program + "PYEOF\n)\"");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> got;
  for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
    got.push_back(r.out.substr(at, nl - at));
  ASSERT_EQ(got.size(), std::size(cases)) << r.out;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].said) << cases[i].chars;
}

TEST(Voice, AHandCorrectionOfAnUnchangedTextIsKept) {
  std::string program = "import sys; sys.path.insert(0, " + quoted(kMedia) +
                        "); import spoken\n"
                        "fixed = {'text': 'T', 'spoken': 'hand', 'auto': 'old'}\n"
                        "print(spoken.merged(fixed, 'T', 'new')['spoken'])\n"
                        "print(spoken.merged(fixed, 'changed', 'new')['spoken'])\n"
                        "print(spoken.merged({'text': 'T', 'spoken': 'old', 'auto': 'old'}, 'T', 'new')['spoken'])\n"
                        "print(spoken.merged(None, 'T', 'new')['spoken'])\n";
  auto r = run("python3 -c \"$(cat <<'PYEOF'\n" + program + "PYEOF\n)\"");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "hand\nnew\nnew\nnew\n");
}

}  // namespace
