// The lesson builder (tools/lessons) run for real on lesson files against the build's media.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/platform/Files.h"
#include "engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

// Runs the lesson builder script as a child process and judges it by its exit status, its printed
// messages and the files it leaves. The building tests put a lesson into a temporary folder and
// send the output there too, so the real lessons are only read. One test builds an unchanged
// lesson and inspects its scene, videos and scripts; two others spoil a lesson by replacing a
// piece of text and expect a refusal that names the file and line. The last runs the script's
// check over the real lessons folder.
const fs::path kAssets = PINYIN_ASSETS_DIR;
// Built from kAssets, so it must stay below it: constants in one file are initialised in the order
// written. The assets path must not end in a slash, or parent_path() would only strip the slash.
const fs::path kBuilder = kAssets.parent_path() / "tools/lessons/build_lessons.py";
const fs::path kMedia = fs::path(PINYIN_BINARY_DIR) / "media";
const fs::path kToneMark = fs::path(PINYIN_BINARY_DIR) / "tools/tonemark/pinyin-tonemark";

// status is what pclose returns, a wait status and not the plain exit code: on Linux, exit code 1
// reads as 256. Only 0 means success, and -1 stays when the shell could not be started.
struct Run {
  int status = -1;
  std::string out;
};

// The quotes let paths contain spaces, but a path must not contain a single quote itself. Errors
// are merged into the output because popen passes on standard output only, and the tests look for
// the messages there.
Run builder(const fs::path& lessons, const fs::path& out) {
  Run r;
  std::string cmd = "python3 '" + kBuilder.string() + "' --lessons '" + lessons.string() + "' --assets '" +
                    kAssets.string() + "' --media '" + kMedia.string() + "' --out '" + out.string() + "' --tonemark '" +
                    kToneMark.string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads until the script closes its output, and only then calls pclose; closing earlier could
  // cut off a script that is still printing.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.status = pclose(p);
  return r;
}

std::string lessonText() { return engine::files::readText(kAssets / "lessons/12l.json"); }

void put(const fs::path& file, const std::string& text) { ASSERT_TRUE(engine::files::writeAtomic(file, text)); }

TEST(LessonBuilder, EveryStepKindBuildsItsSceneVideoAndScripts) {
  TempFolder tmp;
  // The builder gets a folder with this one lesson, so what it knows about earlier lessons cannot
  // come from there.
  put(tmp / "lessons/12l.json", lessonText());
  auto r = builder(tmp / "lessons", tmp / "out");
  ASSERT_EQ(r.status, 0) << r.out;
  auto scene = nlohmann::json::parse(engine::files::readText(tmp / "out/packages/12l/12l.scene.json"));
  std::set<std::string> kinds;
  // A std::function, because a lambda held in an auto variable cannot call itself by name.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    std::string name = o.value("name", "");
    std::smatch m;
    // The whole name must match: "s3_pick_picture" yields pick_picture, as \w also takes
    // underscores.
    if (std::regex_match(name, m, std::regex("s\\d+_(\\w+)"))) kinds.insert(m[1]);
    // An object without children counts as having an empty list, which ends the recursion.
    for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
  };
  for (const auto& o : scene["objects"]) walk(o);
  auto lesson = nlohmann::json::parse(lessonText());
  for (const auto& step : lesson["steps"]) {
    // No object of its own is required for this kind.
    if (step["kind"] == "goodgame") continue;
    EXPECT_TRUE(kinds.count(step["kind"])) << step["kind"];
  }
  EXPECT_TRUE(fs::exists(tmp / "out/videos/12l/intro.json"));
  EXPECT_TRUE(fs::exists(tmp / "out/videos/12l/intro.scene.json"));
  auto script = engine::files::readText(tmp / "out/e2e/12l.1.steps");
  EXPECT_NE(script.find("tap lesson_l/item/btn"), std::string::npos);
  EXPECT_NE(script.find("expect text xingxing/panel/box/stars/value 8"), std::string::npos) << script;
  // Every control the script presses is checked to be on screen and on top first.
  std::istringstream lines(script);
  std::string line, previous;
  while (std::getline(lines, line)) {
    // Only presses inside the lesson match. "tap lesson_l/item/btn" on the map does not, since
    // "lesson" must be followed by a slash.
    if (std::regex_search(line, std::regex("^(tap|drag) (lesson/|s\\d+_)"))) {
      std::istringstream words(line);
      std::string command, path;
      words >> command >> path;
      EXPECT_EQ(previous, "expect visible " + path) << line;
    }
    // Updated for every line, so the visibility check has to stand directly above its press, with
    // nothing in between.
    previous = line;
  }
  // The check that follows reads the record back with every lesson before this one played.
  EXPECT_NE(engine::files::readText(tmp / "out/e2e/12l.2.steps").find("alreadyPlayscName&01a02o"), std::string::npos);
}

// Each case replaces the first occurrence of from with to. A row with an empty message is not run
// by itself; it only lends its edit to another case.
TEST(LessonBuilder, FaultsNameTheFileAndTheLine) {
  struct Case {
    std::string what, from, to, message;
  } cases[] = {
      {"unknown kind", R"("kind": "pick_picture")", R"("kind": "juggle")", "unknown step kind 'juggle'"},
      {"missing picture", R"("cow", "deer")", R"("unicorn", "deer")", "no picture 'art/emoji/unicorn'"},
      {"missing clip", R"("goodgame": "你真棒！今天学会了声母 l！")",
       R"("goodgame": "你真棒！今天学会了声母 l！", "extra": "没有录过的一句。")", ""},
      {"unsaid line", R"("say": "pick",)", R"("say": "nothing_like_it",)", "names the line 'nothing_like_it'"},
      {"unheard clip", R"("say_right": "drag_good")", R"("say_right": ["drag_good", "extra"])",
       "no clip for the line 'extra'"},
      {"wrong place", R"("key": "12l")", R"("key": "13l")", "\"key\" must be the file's name"},
      {"untaught", R"(["b", "l", "d"])", R"(["b", "l", "t"])", "'t' is not taught before lesson 12l"},
  };
  const std::string text = lessonText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.message.empty()) continue;  // the extra line only feeds the next case
    TempFolder tmp;
    std::string edited = text;
    auto at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    edited.replace(at, c.from.size(), c.to);
    // This fault takes two edits: a step that says "extra", and the line "extra" itself, which has
    // no recording. The second comes from cases[2], so the order of the table matters.
    if (c.what == "unheard clip") {
      auto g = edited.find(cases[2].from);
      edited.replace(g, cases[2].from.size(), cases[2].to);
    }
    // Searched again because the second edit may have moved the text.
    at = edited.find(c.to);
    put(tmp / "lessons/12l.json", edited);
    auto r = builder(tmp / "lessons", tmp / "out");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // file:line: the line of the changed text (for a step, the line its kind is on).
    size_t line = 1 + std::count(edited.begin(), edited.begin() + static_cast<long>(at), '\n');
    // For these faults the builder names the line of the step's kind. rfind takes the last "kind"
    // that begins no later than the end of the new text, which includes the one inside the
    // replacement for the unknown kind. It relies on kind being written before the step's other
    // fields. The two remaining cases that run, missing picture and wrong place, keep the line of
    // the change.
    if (c.what == "unknown kind" || c.what == "unheard clip" || c.what == "unsaid line" || c.what == "untaught") {
      size_t kindAt = edited.rfind("\"kind\"", at + c.to.size());
      line = 1 + std::count(edited.begin(), edited.begin() + static_cast<long>(kindAt), '\n');
    }
    EXPECT_NE(r.out.find("12l.json:" + std::to_string(line) + ":"), std::string::npos) << r.out;
  }
}

TEST(LessonBuilder, ToneRoundSyllablesAreTaughtAndMarkable) {
  // A syllable of a tone round is spelled only with what the map has taught by then, and must be
  // what the tone buttons build from its tiles.
  struct Case {
    // Each case names its lesson, because what may be spelled depends on how far the map has come:
    // 'lǎn' is refused in 12l since 'an' is not taught by then.
    std::string what, key, from, to, message;
  } cases[] = {
      {"untaught final", "12l", R"(["lù", "lí", "lǜ"])", R"(["lù", "lí", "lǎn"])", "'an' in 'lǎn' is not taught"},
      {"untaught initial", "12l", R"(["lù", "lí", "lǜ"])", R"(["lù", "gù", "lǜ"])", "'g' in 'gù' is not taught"},
      {"mark off its vowel", "30ai", R"(["bái", "lái", "cài"])", R"(["baí", "lái", "cài"])",
       "the tone tables cannot mark 'baí'"},
      {"whole syllable spelled", "28y", R"(["yā", "yá"])", R"(["yā", "yí"])", "'yí' is a whole syllable"},
      {"without the lesson's sound", "13t", R"(["tù", "tī", "tā"])", R"(["tù", "tī", "lā"])",
       "'lā' does not use the lesson's sound 't'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    std::string edited = engine::files::readText(kAssets / ("lessons/" + c.key + ".json"));
    auto at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    edited.replace(at, c.from.size(), c.to);
    // Saved under the lesson's own name, as the builder refuses a key that differs from the file
    // name.
    put(tmp / ("lessons/" + c.key + ".json"), edited);
    auto r = builder(tmp / "lessons", tmp / "out");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // The edits change syllable lists, so the last "kind" before them is that of the step they
    // belong to.
    size_t kindAt = edited.rfind("\"kind\"", at);
    size_t line = 1 + std::count(edited.begin(), edited.begin() + static_cast<long>(kindAt), '\n');
    EXPECT_NE(r.out.find(c.key + ".json:" + std::to_string(line) + ":"), std::string::npos) << r.out;
  }
}

TEST(LessonBuilder, EveryLessonIsRecordedUnderItsCurrentInputs) {
  // A changed lesson must get a new version, or apps holding the old package keep it.
  std::string cmd =
      "python3 '" + kBuilder.string() + "' --lessons '" + (kAssets / "lessons").string() + "' --check 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // Must hold before the loop, which would otherwise read from a null pipe.
  ASSERT_TRUE(p);
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // pclose waits for the script to end and returns its status; when the check fails, the script's
  // own output is printed as the explanation.
  EXPECT_EQ(pclose(p), 0) << out;
}

}  // namespace
