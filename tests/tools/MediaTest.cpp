// The media tool (tools/media) run for real: espeak-ng, FluidSynth and FFmpeg, with its cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/media/AudioInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/ZipArchive.h"

namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

// Both paths hang on the compile-time assets folder. The tool is looked up beside it, under its
// parent, so the macro must name the folder without a trailing slash; with one, parent_path would
// give the assets folder itself.
const fs::path kAssets = PINYIN_ASSETS_DIR;
const fs::path kTool = kAssets.parent_path() / "tools/media/build_media.py";

struct Run {
  // Holds what pclose gives, a wait status and not a plain exit code, so the tests compare it only
  // with 0. It stays -1 when the pipe cannot be opened, which keeps a run that never started from
  // looking like a success.
  int status = -1;
  std::string out;  // stdout and stderr
};

// The arguments go to the shell as they stand, so a caller puts its own quotes around paths. The
// call blocks until the tool ends.
Run media(const std::string& args) {
  Run r;
  // popen hands over stdout alone; folding stderr into it lets the tests search error messages in
  // the same text.
  std::string cmd = "python3 '" + kTool.string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads to the end of the output before pclose waits for the tool. Bytes are appended by count,
  // so a short read or a NUL byte loses nothing.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.status = pclose(p);
  return r;
}

// Empty in two cases, a file that cannot be read and bytes the engine finds no length in, so one
// ASSERT_TRUE on the result covers both.
std::optional<double> lengthOf(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  return bytes ? engine::audioLengthSeconds(*bytes) : std::nullopt;
}

// A failed ASSERT leaves only this helper: the test is marked failed but its next line still runs.
// Callers name files in folders that do not exist yet and count on the write to create them.
void put(const fs::path& file, std::string_view text) { ASSERT_TRUE(engine::files::writeAtomic(file, text)); }

// All names go through one run. The table shows the rules: a name without a digit gets tone 1,
// save r, which is read ri4; a given digit is carried over, so ui4 becomes wei4; a whole syllable
// such as lv4 stays as it is. An unknown name, a capital or tone 5 prints a dash and still leaves
// the exit status at 0.
TEST(MediaTool, LetterSoundsSayTheTaughtSyllable) {
  // An initial is read with its reading vowel; a final alone as the syllable written for it.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"b", "bo1"},    {"p", "po1"},     {"m", "mo1"},     {"f", "fo1"},       {"d", "de1"},    {"t", "te1"},
      {"n", "ne1"},    {"l", "le1"},     {"g", "ge1"},     {"k", "ke1"},       {"h", "he1"},    {"j", "ji1"},
      {"q", "qi1"},    {"x", "xi1"},     {"zh", "zhi1"},   {"ch", "chi1"},     {"sh", "shi1"},  {"z", "zi1"},
      {"c", "ci1"},    {"s", "si1"},     {"r", "ri4"},     {"y", "yi1"},       {"w", "wu1"},    {"b3", "bo3"},
      {"a", "a1"},     {"a4", "a4"},     {"i2", "yi2"},    {"v3", "yu3"},      {"ui4", "wei4"}, {"ve", "yue1"},
      {"un2", "wen2"}, {"ing", "ying1"}, {"zhi4", "zhi4"}, {"yuan2", "yuan2"}, {"lv4", "lv4"},  {"ba1", "ba1"},
      {"q5", "-"},     {"xyz", "-"},     {"B", "-"},
  };
  std::string names;
  for (const auto& c : cases) names += " " + c.first;
  auto r = media("letters" + names);
  ASSERT_EQ(r.status, 0) << r.out;
  std::string expected;
  for (const auto& c : cases) expected += c.first + " " + c.second + "\n";
  // The whole output is compared, so the order of the arguments matters and a stray warning on
  // stderr fails the test too.
  EXPECT_EQ(r.out, expected);
}

// The runs share one assets, cache and output folder and build on each other: an empty cache, a
// full one, one changed line, then a bad reference. Moving a step changes the counts the later
// ones expect.
TEST(MediaTool, ContentIsRenderedOnceAndRecordedClipsAreNotRendered) {
  TempFolder tmp;
  fs::path assets = tmp / "assets";
  put(assets / "narration/demo.json", R"({"lines": {"hello": "小朋友，你好！", "read": "跟我读 a1。"}})");
  put(assets / "narration/demo.spoken.json", R"({"lines": {
        "hello": {"text": "小朋友，你好！", "spoken": "xiǎo péng you, ní hǎo!", "auto": ""},
        "read": {"text": "跟我读 a1。", "spoken": "gēn wǒ dú ā.", "auto": ""}}})");
  put(assets / "narration/demo/recorded.ogg", "a recording");
  put(assets / "narration/more.json", R"({"lines": {"recorded": "不会读出来"}})");
  put(assets / "narration/more.spoken.json",
      R"({"lines": {"recorded": {"text": "不会读出来", "spoken": "bú huì dú chū lái.", "auto": ""}}})");
  // Letter sounds stand in no narration file; this clip reference is what asks for letters/b.
  put(assets / "packages/07b/07b.scene.json",
      R"({"name": "07b", "objects": [{"name": "o", "components": [{"type": "AudioSource", "clip": "letters/b"}]}]})");
  // Planted before the first run, to see that a file no clip accounts for is removed from the
  // output.
  put(tmp / "out/stale.ogg", "left from an older build");
  std::string args = "content --assets '" + assets.string() + "' --cache '" + (tmp / "cache").string() + "' --out '" +
                     (tmp / "out").string() + "'";
  auto first = media(args);
  ASSERT_EQ(first.status, 0) << first.out;
  // Four clips: hello and read from demo, recorded from more, and letters/b from the scene.
  EXPECT_NE(first.out.find("4 clips, 4 rendered, 0 from the cache"), std::string::npos) << first.out;
  for (const char* f :
       {"narration/demo/hello.ogg", "narration/demo/read.ogg", "narration/more/recorded.ogg", "letters/b.ogg"}) {
    auto len = lengthOf(tmp / "out" / f);
    ASSERT_TRUE(len) << f;
    EXPECT_GT(*len, 0.3) << f;
  }
  EXPECT_FALSE(fs::exists(tmp / "out/stale.ogg"));
  auto before = engine::files::readBytes(tmp / "out/narration/demo/hello.ogg");

  auto second = media(args);
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_NE(second.out.find("4 clips, 0 rendered, 4 from the cache"), std::string::npos) << second.out;
  // Apart from the cache hits, the output folder must be left alone when its files already match.
  EXPECT_NE(second.out.find("0 files updated"), std::string::npos) << second.out;
  EXPECT_EQ(engine::files::readBytes(tmp / "out/narration/demo/hello.ogg"), before);

  // A changed text without its spoken form fails, naming the line; with it, that line alone renders.
  put(assets / "narration/demo.json", R"({"lines": {"hello": "小朋友，早上好！", "read": "跟我读 a1。"}})");
  // The spoken file still quotes the old text of hello, so its spoken form no longer counts for
  // the new one.
  auto stale = media(args);
  EXPECT_NE(stale.status, 0);
  EXPECT_NE(stale.out.find("demo.spoken.json: line hello has no spoken form"), std::string::npos) << stale.out;
  put(assets / "narration/demo.spoken.json", R"({"lines": {
        "hello": {"text": "小朋友，早上好！", "spoken": "xiǎo péng you, zǎo shang hǎo!", "auto": ""},
        "read": {"text": "跟我读 a1。", "spoken": "gēn wǒ dú ā.", "auto": ""}}})");
  auto third = media(args);
  // Only hello has new text; read, recorded and b come from the cache.
  EXPECT_NE(third.out.find("4 clips, 1 rendered, 3 from the cache"), std::string::npos) << third.out;

  // A letter sound that does not exist fails, naming the scene and the reference.
  put(assets / "packages/07b/07b.scene.json",
      R"({"name": "07b", "objects": [{"name": "o", "components": [{"type": "AudioSource", "clip": "letters/bx"}]}]})");
  auto bad = media(args);
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.out.find("07b.scene.json"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("letters/bx"), std::string::npos) << bad.out;
}

TEST(MediaTool, BuiltInMusicAndEffectsAreOggOfTheirLengths) {
  struct Case {
    std::string folder;
    double min, max;  // seconds
  } cases[] = {{"framwork/music", 60, 90},
               {"framwork/Sound_effect", 0.05, 3.5},
               {"framwork/Micro/micro_yes", 0.3, 3},
               {"framwork/Micro/micro_no", 0.3, 3}};
  for (const auto& c : cases) {
    int clips = 0;
    // The walk does not enter subfolders, and a subfolder or any other kind of file here would
    // fail the extension check.
    for (const auto& e : fs::directory_iterator(kAssets / "builtin" / c.folder)) {
      SCOPED_TRACE(e.path().string());
      EXPECT_EQ(e.path().extension(), ".ogg");
      auto len = lengthOf(e.path());
      ASSERT_TRUE(len);
      EXPECT_GE(*len, c.min);
      EXPECT_LE(*len, c.max);
      ++clips;
    }
    // An empty folder would otherwise pass without a single check.
    EXPECT_GT(clips, 0) << c.folder;
  }
}

// Syllables a line says: each hanzi, and each pinyin syllable written with its tone number.
int syllables(const std::string& text) {
  int n = 0;
  // Lead bytes E4 to E9 cover U+4000 to U+9FFF. Continuation bytes lie below C0, and the
  // full-width comma and full stop begin with EF and E3, so neither is counted. The loop variable
  // must be unsigned, since a signed char never reaches E4.
  for (unsigned char c : text) n += (c >= 0xE4 && c <= 0xE9);  // lead byte of a CJK ideograph in UTF-8
  std::regex pinyin("[a-z]+[1-4]");
  n += static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pinyin), std::sregex_iterator()));
  return n;
}

// Walks objects and arrays to any depth and takes each "clip" that is a string; a "clip" holding
// an object is searched like other values. Repeats are kept, and the caller's set drops them.
void collectClips(const nlohmann::json& v, std::vector<std::string>& out) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() == "clip" && it->is_string())
        out.push_back(*it);
      else
        collectClips(*it, out);
  } else if (v.is_array()) {
    for (const auto& e : v) collectClips(e, out);
  }
}

TEST(SampleNarration, EveryStepSpeaksALineWhoseClipFitsItsText) {
  // auto copies the lines out of the parsed document, which is gone at the end of the statement; a
  // reference would dangle.
  auto lines = nlohmann::json::parse(engine::files::readText(kAssets / "narration/sample.json"))["lines"];
  auto scene = nlohmann::json::parse(engine::files::readText(kAssets / "packages/sample/sample.scene.json"));
  std::vector<std::string> clips;
  collectClips(scene, clips);
  std::set<std::string> named(clips.begin(), clips.end());
  // A line a video carries is its sound track, in the rendered media rather than the package.
  std::set<std::string> inVideo;
  for (const auto& e : fs::directory_iterator(kAssets / "videos/sample")) {
    const std::string name = e.path().filename().string();
    // The extension of x.scene.json is also .json, so scenes need the second test.
    if (e.path().extension() != ".json" || name.ends_with(".scene.json")) continue;
    const auto video = nlohmann::json::parse(engine::files::readText(e.path()));
    // A video without narration adds nothing. An entry without a clip adds an empty string, which
    // matches no line, as each path starts with narration/sample/.
    for (const auto& n : video.value("narration", nlohmann::json::array())) inVideo.insert(n.value("clip", ""));
  }
  ASSERT_FALSE(inVideo.empty()) << "the sample video speaks";
  auto zip = engine::ZipArchive::open(fs::path(PINYIN_BINARY_DIR) / "content/sample.tesmo");
  ASSERT_TRUE(zip);
  ASSERT_FALSE(lines.empty());
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    const std::string path = "narration/sample/" + it.key();
    const std::string text = *it;
    SCOPED_TRACE(path + ": " + text);
    EXPECT_TRUE(named.count(path) || inVideo.count(path)) << "no step names the line";
    // The video's copy is the one measured even when a step names the line as well.
    auto bytes = inVideo.count(path) ? engine::files::readBytes(fs::path(PINYIN_BINARY_DIR) / "media" / (path + ".ogg"))
                                     : zip->read(path + ".ogg");
    ASSERT_TRUE(bytes);
    auto len = engine::audioLengthSeconds(*bytes);
    ASSERT_TRUE(len);
    int n = syllables(text);
    // With no syllables the lower bound would be 0 and the check would mean little.
    ASSERT_GT(n, 0);
    // Slowed speech: between a fifth and three fifths of a second a syllable, with room for pauses.
    EXPECT_GE(*len, 0.2 * n);
    // For example, three hanzi and "a1" make 4 syllables, so the clip must last from 0.8 to 3.4
    // seconds.
    EXPECT_LE(*len, 0.6 * n + 1.0);
  }
}

}  // namespace
