/*
 * Packs small source folders written to temporary places, then reads back the archive, the version
 * file and the result's flags. The make functions write a source and, for media and binding tests,
 * the options that go with it; packPackage or packAll does the work and reports refusal by
 * throwing PackError. The binding tests start from one valid scene, change a spot in its text and
 * count the fault lines taken from the error. The tests over real content read the assets and the
 * build folder, so the build must have produced the media, videos and type table before they run.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/EngineTypes.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Files.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/ZipArchive.h"
#include "tools/pack/Bindings.h"
#include "tools/pack/Packer.h"

namespace pinyin::pack {
namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

// Gives text the type that archive reads return, so the two can be compared directly.
std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// A failed write is reported here but does not stop the calling test. Parent folders are not made
// beforehand, so the write has to create them.
void put(const fs::path& file, std::string_view text) { ASSERT_TRUE(engine::files::writeAtomic(file, text)); }

// An unreadable file gives empty bytes and no failure, so two missing files would compare equal. A
// test comparing two files this way needs another sign that they exist, such as opening one as an
// archive.
std::vector<uint8_t> fileBytes(const fs::path& file) {
  return engine::files::readBytes(file).value_or(std::vector<uint8_t>{});
}

// A source folder "07b" with a scene, two media files, a manifest and a hidden file.
fs::path makeSource(const TempFolder& tmp, int version = 3) {
  // The folder name, the scene file's stem and the scene's "name" must agree, or packing is
  // refused.
  fs::path src = tmp / "src/07b";
  put(src / "07b.scene.json", R"({"name": "07b", "objects": []})");
  // The length is given because the bytes hold a NUL: without it the string would end after 8 of
  // the 11 bytes, and the test would not show that binary content survives.
  put(src / "ball.png", std::string("\x89PNG\r\n\x1a\n\0\x01\x02", 11));
  put(src / "sounds/b.clip.json", R"({"length": 1.5})");
  put(src / ".DS_Store", "junk");
  // The version is the manifest's only key; tests that raise or break it overwrite this file.
  put(src / "package.json", R"({"version": )" + std::to_string(version) + "}");
  return src;
}

TEST(Packer, PackageHoldsTheFolderFilesWithTheirBytes) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  auto r = packPackage(src, tmp / "out");
  EXPECT_EQ(r.name, "07b");
  EXPECT_EQ(r.version, 3);
  EXPECT_TRUE(r.packageWritten);
  EXPECT_TRUE(r.versionWritten);

  std::string error;
  auto zip = engine::ZipArchive::open(tmp / "out/07b.tesmo", &error);
  ASSERT_TRUE(zip) << error;
  // The list is exact, order included: package.json and the hidden file are read or skipped but
  // never become entries, and the subfolder shows up only as part of a path.
  EXPECT_EQ(zip->entries(), (std::vector<std::string>{"07b.scene.json", "ball.png", "sounds/b.clip.json"}));
  // A missing entry reads as an empty optional, which is unequal to any bytes, even to those of an
  // empty file.
  for (const auto& name : zip->entries()) EXPECT_EQ(zip->read(name), fileBytes(src / name)) << name;
}

TEST(Packer, VersionFileCarriesTheVersionAndThePackageDigest) {
  TempFolder tmp;
  auto r = packPackage(makeSource(tmp), tmp / "out");
  // The digest is taken over the finished archive on disk, not over the sources, so it can be
  // checked against the .tesmo file alone.
  std::string digest = sha256Hex(fileBytes(tmp / "out/07b.tesmo"));
  EXPECT_EQ(r.sha256, digest);
  EXPECT_EQ(engine::files::readText(tmp / "out/07bVer.conf"), "version=3&sha256=" + digest + "\n");
}

TEST(Packer, Sha256MatchesKnownDigest) {
  // The widely published digest for "abc"; it also pins the output to lower-case hex.
  EXPECT_EQ(sha256Hex(bytesOf("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Packer, SameSourcesGiveTheSameBytesWithAFixedEntryTime) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  // Two output folders, so that the second pack really builds an archive instead of finding the
  // first one unchanged.
  packPackage(src, tmp / "a");
  packPackage(src, tmp / "b");
  EXPECT_EQ(fileBytes(tmp / "a/07b.tesmo"), fileBytes(tmp / "b/07b.tesmo"));
  EXPECT_EQ(engine::files::readText(tmp / "a/07bVer.conf"), engine::files::readText(tmp / "b/07bVer.conf"));

  int code = 0;
  zip_t* z = zip_open((tmp / "a/07b.tesmo").c_str(), ZIP_RDONLY, &code);
  ASSERT_TRUE(z);
  zip_stat_t st;
  ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
  std::tm local{};
  // Zip entries store a DOS time without a zone, and libzip turns it into a time_t as local time.
  // Converting back with localtime_r gives 1980 in whatever zone the test runs; with UTC a January
  // date could land in 1979. 1980 is also the earliest year the format can hold.
  localtime_r(&st.mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 1980);
  // Closes the archive without writing anything back.
  zip_discard(z);
}

TEST(Packer, UnchangedSourcesRewriteNothing) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  auto first = packPackage(src, tmp / "out");
  auto second = packPackage(src, tmp / "out");
  EXPECT_FALSE(second.packageWritten);
  EXPECT_FALSE(second.versionWritten);
  // The digest is reported even when no file was written, so callers can use the result either
  // way.
  EXPECT_EQ(second.sha256, first.sha256);
  // Hidden files are not content.
  put(src / ".DS_Store", "other junk");
  // The source folder has changed on disk, yet the archive would hold the same bytes, so it is not
  // written again.
  EXPECT_FALSE(packPackage(src, tmp / "out").packageWritten);
}

TEST(Packer, RaisedVersionRewritesOnlyTheVersionFile) {
  TempFolder tmp;
  fs::path src = makeSource(tmp, 3);
  auto first = packPackage(src, tmp / "out");
  // The manifest is not an entry of the archive, so a new version leaves the package and its
  // digest as they were.
  put(src / "package.json", R"({"version": 4})");
  auto r = packPackage(src, tmp / "out");
  EXPECT_FALSE(r.packageWritten);
  EXPECT_TRUE(r.versionWritten);
  EXPECT_FALSE(r.versionNotRaised);
  // The new version stands beside the digest of the first run.
  EXPECT_EQ(engine::files::readText(tmp / "out/07bVer.conf"), "version=4&sha256=" + first.sha256 + "\n");
}

TEST(Packer, ChangedContentIsRepackedAndFlaggedWhenTheVersionStays) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  auto first = packPackage(src, tmp / "out");
  put(src / "ball.png", "new picture");
  auto r = packPackage(src, tmp / "out");
  EXPECT_TRUE(r.packageWritten);
  EXPECT_TRUE(r.versionWritten);
  // Keeping version 3 for new content is not an error: the package is still written, and this flag
  // tells the caller. The version file is rewritten as well, because the digest in it changed.
  EXPECT_TRUE(r.versionNotRaised);
  EXPECT_NE(r.sha256, first.sha256);
  EXPECT_EQ(r.sha256, sha256Hex(fileBytes(tmp / "out/07b.tesmo")));
  EXPECT_EQ(engine::ZipArchive::open(tmp / "out/07b.tesmo")->read("ball.png"), bytesOf("new picture"));
}

TEST(Packer, VersionDefaultsToOne) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  fs::remove(src / "package.json");
  // Having no manifest is allowed and counts as version 1, and so does a manifest without the key.
  EXPECT_EQ(packPackage(src, tmp / "out").version, 1);
  put(src / "package.json", "{}");
  EXPECT_EQ(readManifestVersion(src / "package.json"), 1);
}

TEST(Packer, MissingSceneIsAnError) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  fs::remove(src / "07b.scene.json");
  // The scene is what makes a folder a package. Its absence must stop the run before either output
  // file appears.
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  EXPECT_FALSE(engine::files::exists(tmp / "out/07b.tesmo"));
  EXPECT_FALSE(engine::files::exists(tmp / "out/07bVer.conf"));
}

TEST(Packer, BadSceneIsAnError) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  // Valid JSON, but its name differs from the folder's.
  put(src / "07b.scene.json", R"({"name": "08p", "objects": []})");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  put(src / "07b.scene.json", "{ not json");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  // The good scene is restored first, so that the second scene file beside it is the only thing
  // wrong.
  put(src / "07b.scene.json", R"({"name": "07b", "objects": []})");
  put(src / "extra.scene.json", R"({"name": "extra", "objects": []})");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  EXPECT_FALSE(engine::files::exists(tmp / "out/07b.tesmo"));
}

TEST(Packer, BadManifestIsAnError) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  // In order: cut-off JSON, an array for an object, a version as text, a version below 1 and a
  // fraction. A version that is present but unusable does not fall back to 1.
  for (const char* manifest :
       {"{\"version\": ", "[3]", R"({"version": "3"})", R"({"version": 0})", R"({"version": 2.5})"}) {
    put(src / "package.json", manifest);
    EXPECT_THROW(packPackage(src, tmp / "out"), PackError) << manifest;
  }
  EXPECT_FALSE(engine::files::exists(tmp / "out/07bVer.conf"));
}

TEST(Packer, MissingSourceRootIsAnError) {
  TempFolder tmp;
  // A missing root throws rather than giving an empty result list, which would look like a run
  // with nothing to pack.
  EXPECT_THROW(packAll(tmp / "nowhere", tmp / "out"), PackError);
}

// A scene naming shared media; the roots "repo" (recorded, drawn) and "gen" (generated).
struct MediaSetup {
  fs::path src, repo, gen;
  // Holds the media roots in search order; tests add the built-in folder where they need it.
  PackOptions options;
};

// The clip is the only media reference in the scene. The target's "ref" and the text both begin
// like a narration path and serve as decoys: if either were taken for media, packing would fail on
// a missing file.
MediaSetup makeMediaSource(const TempFolder& tmp, const std::string& clip) {
  MediaSetup m{tmp / "src/07b", tmp / "repo", tmp / "gen", {}};
  put(m.src / "07b.scene.json", R"({"name": "07b", "objects": [{"name": "n", "components": [
      {"type": "AudioSource", "clip": ")" +
                                    clip + R"("},
      {"type": "X", "target": {"ref": "narration/not/media"}, "text": "narration 1/2"}]}]})");
  // The order is the rule under test: repo is searched before gen.
  m.options.mediaRoots = {m.repo, m.gen};
  return m;
}

TEST(Packer, ReferencedMediaComeFromTheFirstPlaceThatHoldsThem) {
  // References carry no extension. In the second case hi.wav from repo beats hi.ogg from gen, so
  // the place decides before the kind of file does, and the entry takes the extension of the file
  // found.
  struct Case {
    const char* what;
    std::vector<std::string> files;  // "root:path" written with the root's name as content
    std::string entry;               // the archive entry for the reference
    std::string from;                // whose bytes it holds
  } cases[] = {
      {"generated only", {"gen:narration/07b/hi.ogg"}, "narration/07b/hi.ogg", "gen"},
      {"a recorded file wins over the generated one",
       {"gen:narration/07b/hi.ogg", "repo:narration/07b/hi.wav"},
       "narration/07b/hi.wav",
       "repo"},
      {"the package's own file wins",
       {"gen:narration/07b/hi.ogg", "src:narration/07b/hi.ogg"},
       "narration/07b/hi.ogg",
       "src"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    auto m = makeMediaSource(tmp, "narration/07b/hi");
    std::map<std::string, fs::path> roots{{"src", m.src}, {"repo", m.repo}, {"gen", m.gen}};
    for (const auto& f : c.files) {
      auto colon = f.find(':');
      // The root's name becomes the content, so the bytes in the archive tell where they came
      // from: "gen:narration/07b/hi.ogg" writes "gen" to that path under gen.
      put(roots[f.substr(0, colon)] / f.substr(colon + 1), f.substr(0, colon));
    }
    // Media nobody names stay out.
    put(m.gen / "narration/07b/unused.ogg", "gen");
    put(m.repo / "art/duck.svg", "repo");
    packPackage(m.src, tmp / "out", m.options);
    auto zip = engine::ZipArchive::open(tmp / "out/07b.tesmo");
    ASSERT_TRUE(zip);
    // The exact list also proves that the two files nobody names were left out.
    EXPECT_EQ(zip->entries(), (std::vector<std::string>{"07b.scene.json", c.entry}));
    EXPECT_EQ(zip->read(c.entry), bytesOf(c.from));
  }
}

TEST(Packer, AMissingReferenceFailsNamingTheSceneFileAndTheReference) {
  // A well-formed reference that finds no file is "missing"; one with ".." in its path is "bad",
  // whatever it would lead to.
  struct Case {
    std::string clip;
    std::string message;
  } cases[] = {
      {"narration/07b/gone", "missing reference \"narration/07b/gone\""},
      {"letters/ba1", "missing reference \"letters/ba1\""},
      {"framwork/music/none", "missing reference \"framwork/music/none\""},
      {"narration/../../secret", "bad reference \"narration/../../secret\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    TempFolder tmp;
    auto m = makeMediaSource(tmp, c.clip);
    // References under framwork/ are looked up here, so the folder must be set for the last case
    // to fail by name and for the passing case below.
    m.options.builtinDir = fs::path(PINYIN_ASSETS_DIR) / "builtin";
    try {
      packPackage(m.src, tmp / "out", m.options);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "packed";
    } catch (const PackError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find((m.src / "07b.scene.json").string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    EXPECT_FALSE(engine::files::exists(tmp / "out/07b.tesmo"));
  }
  // A built-in resource that exists passes.
  TempFolder tmp;
  auto m = makeMediaSource(tmp, "framwork/music/pinyin_bgm1");
  m.options.builtinDir = fs::path(PINYIN_ASSETS_DIR) / "builtin";
  // The built-in clip satisfies the check but is not listed among the package's media.
  EXPECT_EQ(packPackage(m.src, tmp / "out", m.options).media.size(), 0u);
}

TEST(Packer, EveryRealPackagePacksAndHoldsItsScene) {
  TempFolder tmp;
  fs::path root = fs::path(PINYIN_ASSETS_DIR) / "packages";
  PackOptions options;
  // The assets folder comes first, so a recorded file wins over one the build generated.
  options.mediaRoots = {PINYIN_ASSETS_DIR, fs::path(PINYIN_BINARY_DIR) / "media",
                        fs::path(PINYIN_BINARY_DIR) / "videos"};
  options.builtinDir = fs::path(PINYIN_ASSETS_DIR) / "builtin";
  auto results = packAll(root, tmp / "out", options);
  // Without this an empty packages folder would pass, as the loop would have nothing to check.
  ASSERT_FALSE(results.empty());
  for (const auto& r : results) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(fs::is_directory(root / r.name));
    std::string error;
    auto zip = engine::ZipArchive::open(tmp / "out" / (r.name + ".tesmo"), &error);
    ASSERT_TRUE(zip) << error;
    std::vector<std::string> scenes;
    for (const auto& e : zip->entries())
      if (e.ends_with(".scene.json")) scenes.push_back(e);
    // Entries are matched by suffix at any depth, so a second scene in a subfolder would fail here
    // too.
    ASSERT_EQ(scenes.size(), 1u);
    auto bytes = zip->read(scenes[0]);
    ASSERT_TRUE(bytes);
    // The last argument turns exceptions off: broken JSON gives a discarded value, which the
    // is_object check then catches.
    auto scene = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    ASSERT_TRUE(scene.is_object());
    EXPECT_EQ(scene.value("name", ""), r.name);
    EXPECT_EQ(engine::files::readText(tmp / "out" / (r.name + "Ver.conf")), versionFileText(r.version, r.sha256));
    // The size must stay strictly below the goal; reaching it fails.
    EXPECT_LT(r.size, kPackageSizeGoal);
  }
}

// The binding check: scenes against a type table of the engine's types and one lesson type.
class Quiz : public engine::Component {
 public:
  // The only float field of the type, and so the only one of its fields that a clip's curve may
  // animate; word is there as the counterexample.
  float level = 0;
  std::string word;
  // The three methods cover the kinds of argument the table tells apart here: none, a text and an
  // int. Their bodies are empty because the check works on names and argument kinds and never
  // calls them.
  void onNext() {}
  void say(std::string) {}
  void setCount(int) {}
};

std::shared_ptr<const TypeTable> testTypes() {
  engine::TypeRegistry registry;
  // The engine's types are needed beside Quiz because the scenes also use Button, Animator and
  // Timeline. The registry may go out of scope afterwards, as the table is built from its JSON
  // text.
  engine::registerEngineTypes(registry);
  registry.add<Quiz>("pinyin.test.Quiz")
      .field("level", &Quiz::level)
      .field("word", &Quiz::word)
      .method("onNext", &Quiz::onNext)
      .method("say", &Quiz::say)
      .method("setCount", &Quiz::setCount);
  // Through the JSON the build writes, as the packer reads it.
  return std::make_shared<TypeTable>(typeTableFromJson(nlohmann::json::parse(dumpTypes(registry).dump()), "test"));
}

// A scene whose button calls target.method, with the Quiz on "Canvas/Panel" (id "panel"), an
// Animator with an event, a Timeline with a signal and an instance of a built-in template.
std::string bindingScene(const std::string& target, const std::string& method, const std::string& extra = "") {
  // The target is either a path of object names from the root or "#" with an id. extra is pasted
  // right after the Button among the components of Next, so it must begin with a comma. With a
  // good target and method the scene has no faults, which lets a test expect exactly the ones it
  // puts in.
  return R"({"name": "07b", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "id": "panel", "components": [{"type": "pinyin.test.Quiz", "level": 2, "word": "ba"}]},
      {"name": "Next", "rect": {"size": [10, 10]}, "components": [{"type": "Image"}, {"type": "Button", "interactable": true,
        "onClick": [{"target": {"ref": ")" +
         target + R"("}, "method": ")" + method + R"("}]})" + extra + R"(]},
      {"name": "Bird", "components": [{"type": "Animator", "states": [{"name": "fly", "length": 1,
        "events": [{"time": 0.5, "method": "say", "arg": "hi"}]}]}, {"type": "pinyin.test.Quiz"}]},
      {"name": "Clock", "components": [{"type": "Timeline", "duration": 2,
        "signals": [{"time": 1, "calls": [{"target": {"ref": "#panel"}, "method": "setCount", "arg": 3}]}]}]},
      {"template": "framwork/perfab/defen/score", "name": "Score"}]}]})";
}

// text with its first from replaced by to.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first match changes, so a caller picks text that occurs first at the spot it means.
  // If the text is not found, the failure is recorded and the scene comes back unchanged; calling
  // replace with npos would throw instead.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct BindingSetup {
  fs::path src;
  PackOptions options;
};

BindingSetup makeBindingSource(const TempFolder& tmp, const std::string& scene) {
  BindingSetup b{tmp / "src/07b", {}};
  put(b.src / "07b.scene.json", scene);
  b.options.builtinDir = fs::path(PINYIN_ASSETS_DIR) / "builtin";
  // Setting the type table is what turns the binding check on; the media tests leave it out, and
  // their made-up component type "X" passes.
  b.options.types = testTypes();
  return b;
}

// The fault lines of packing the scene; none when it packs.
std::vector<std::string> bindingFaults(const std::string& scene) {
  TempFolder tmp;
  auto b = makeBindingSource(tmp, scene);
  try {
    packPackage(b.src, tmp / "out", b.options);
  } catch (const PackError& e) {
    // Refused bindings must leave no archive behind.
    EXPECT_FALSE(engine::files::exists(tmp / "out/07b.tesmo"));
    std::vector<std::string> lines;
    std::string what = e.what();
    // Splits the message at newlines. "a\nb" gives lines at 0 and 2, then start becomes 4, past
    // the size of 3, and the loop ends. A newline at the very end would add an empty line, which
    // the prefix check below reports.
    for (size_t start = 0; start <= what.size();) {
      size_t end = what.find('\n', start);
      if (end == std::string::npos) end = what.size();
      lines.push_back(what.substr(start, end - start));
      // Each line names the scene file.
      EXPECT_TRUE(lines.back().starts_with((b.src / "07b.scene.json").string() + ": ")) << lines.back();
      start = end + 1;
    }
    return lines;
  }
  // Warnings are dropped here, so an empty list means the scene packed, not that the packer had
  // nothing to say.
  return {};
}

TEST(PackerBindings, TheTypeTableHoldsFieldsAndMethodsWithTheBases) {
  auto types = testTypes();
  const TypeEntry* button = types->find("Button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->base, "Selectable");
  EXPECT_TRUE(button->fields.contains("onClick"));
  // Button's own entry also lists what it inherits, so a field lookup need not climb the bases.
  EXPECT_TRUE(button->fields.contains("interactable"));
  const TypeEntry* quiz = types->find("pinyin.test.Quiz");
  ASSERT_TRUE(quiz);
  // The exact set shows that the text field word is kept out.
  EXPECT_EQ(quiz->floatFields, (std::set<std::string, std::less<>>{"level"}));
  EXPECT_EQ(quiz->methods.at("onNext"), "none");
  EXPECT_EQ(quiz->methods.at("say"), "string");
  EXPECT_EQ(quiz->methods.at("setCount"), "int");
  EXPECT_FALSE(types->find("Renderer")->creatable);  // abstract: no factory
  EXPECT_THROW(typeTableFromJson(nlohmann::json::array(), "t"), PackError);
  // Methods must be an object from name to argument kind; a bare text is refused when the table is
  // read, before any scene is checked.
  EXPECT_THROW(typeTableFromJson(R"({"A": {"methods": "play"}})"_json, "t"), PackError);
}

TEST(PackerBindings, ASceneThatBindsPacks) {
  EXPECT_EQ(bindingFaults(bindingScene("Canvas/Panel", "onNext")), std::vector<std::string>{});
  // The call passes no argument although say takes a text, and it still binds.
  EXPECT_EQ(bindingFaults(bindingScene("#panel", "say")), std::vector<std::string>{});
  // An engine method.
  EXPECT_EQ(bindingFaults(bindingScene("Canvas/Clock", "play")), std::vector<std::string>{});
}

TEST(PackerBindings, ATargetInsideATemplateInstanceBindsToTheTemplatesComponents) {
  // The package's own template: a popup whose body holds the Quiz, and a call of its own.
  const std::string popup = R"({"name": "popup", "components": [{"type": "Button",
      "onClick": [{"target": {"ref": "Body"}, "method": ")";
  // Swaps the built-in instance for one of the package's own template and adds a Text to it. The
  // instance's root then has the template's Button together with that Text.
  auto scene = [](const std::string& target, const std::string& method) {
    return replaced(bindingScene(target, method), R"({"template": "framwork/perfab/defen/score", "name": "Score"})",
                    R"({"template": "parts/popup", "name": "Popup", "components": [{"type": "Text"}]})");
  };
  // The first two values go into the scene's call, the third is the method the popup's own button
  // calls on Body, and the last is the fault expected, empty when the scene should pack. In the
  // second case the Quiz sits in Body, not on the popup itself. In the last the scene is fine and
  // the fault is reported against popup.json.
  for (const auto& [target, method, inPopup, fault] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"Canvas/Popup/Body", "onNext", "say", ""},
           {"Canvas/Popup", "onNext", "say",
            "calls \"onNext\" on \"Canvas/Popup\", which has no component with that "
            "method (components: Button, Text)"},
           {"Canvas/Popup/Body", "play", "say", "(components: pinyin.test.Quiz)"},
           {"Canvas/Panel", "onNext", "sya", "popup.json: popup: Button.onClick[0] calls \"sya\" on \"Body\""},
       }) {
    SCOPED_TRACE(target + " " + method);
    TempFolder tmp;
    auto b = makeBindingSource(tmp, scene(target, method));
    put(b.src / "parts/popup.json", popup + inPopup + R"("}]}],
        "children": [{"name": "Body", "components": [{"type": "pinyin.test.Quiz"}]}]})");
    try {
      packPackage(b.src, tmp / "out", b.options);
      EXPECT_EQ(fault, "") << "packed";
    } catch (const PackError& e) {
      // An empty fault would be found in any message, so the search alone would accept an
      // unexpected error; this check catches it.
      EXPECT_NE(fault, "") << e.what();
      EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
    }
  }
}

TEST(PackerBindings, AMissingMethodFailsNamingTheFileTheObjectAndTheMember) {
  auto faults = bindingFaults(bindingScene("Canvas/Panel", "onNxt"));
  // One misspelling must give one fault, with no follow-up complaints about the same call.
  ASSERT_EQ(faults.size(), 1u);
  const std::string& f = faults[0];
  // The line names the calling object, then the component, event and index of the call, then the
  // target as the scene wrote it.
  EXPECT_NE(f.find(": Canvas/Next: Button.onClick[0] calls \"onNxt\" on \"Canvas/Panel\""), std::string::npos) << f;
  EXPECT_NE(f.find("pinyin.test.Quiz"), std::string::npos) << f;  // what the target has
  // The method exists, but on another object than the target.
  faults = bindingFaults(bindingScene("Canvas/Clock", "onNext"));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Button.onClick[0] calls \"onNext\" on \"Canvas/Clock\""), std::string::npos) << faults[0];
  // A method of a component type other than the one the call names.
  std::string scene = bindingScene("Canvas/Panel", "onNext");
  // Naming a component narrows the search. Panel does have a Quiz with onNext, but the call asks
  // for a Timeline, and Panel has none.
  scene = replaced(scene, R"("method": "onNext")", R"("method": "onNext", "component": "Timeline")");
  faults = bindingFaults(scene);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("has no Timeline with that method"), std::string::npos) << faults[0];
}

TEST(PackerBindings, AnUnknownComponentTypeOrFieldFails) {
  std::string scene = bindingScene("Canvas/Panel", "onNext");
  scene = replaced(scene, R"({"type": "Image"})", R"({"type": "Imag"})");
  auto faults = bindingFaults(scene);
  ASSERT_EQ(faults.size(), 1u);
  // The unknown type is reported once; the Button beside it on Next still binds.
  EXPECT_NE(faults[0].find(": Canvas/Next: unknown component type \"Imag\""), std::string::npos) << faults[0];

  scene = bindingScene("Canvas/Panel", "onNext");
  scene = replaced(scene, R"("word": "ba")", R"("wrod": "ba")");
  faults = bindingFaults(scene);
  ASSERT_EQ(faults.size(), 1u);
  // The field is named with its full type, since an object may carry several components.
  EXPECT_NE(faults[0].find(": Canvas/Panel: unknown field \"pinyin.test.Quiz.wrod\""), std::string::npos) << faults[0];

  // An engine field of a base type binds; a misspelt one, or a misspelt object key, does not.
  scene = bindingScene("Canvas/Panel", "onNext");
  scene = replaced(scene, R"("interactable")", R"("interactible")");
  scene = replaced(scene, R"("rect")", R"("rekt")");
  faults = bindingFaults(scene);
  // Two edits on one object give two faults, the object's own keys before the fields of its
  // components.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find(": Canvas/Next: unknown object key \"rekt\""), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find(": Canvas/Next: unknown field \"Button.interactible\""), std::string::npos) << faults[1];
}

TEST(PackerBindings, EventsAndSignalsBindByTheEnginesRules) {
  // An animation event reaches the components of the animator's own object; with an argument
  // only a method taking none or a text.
  std::string scene = bindingScene("Canvas/Panel", "onNext");
  // The event passes the text "hi", which a method taking an int cannot use.
  scene = replaced(scene, R"("method": "say")", R"("method": "setCount")");
  auto faults = bindingFaults(scene);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find(": Canvas/Bird: Animator.states[0].events[0] sends \"setCount\""), std::string::npos)
      << faults[0];
  // The same event without its argument binds, so it was the argument and not the method that
  // caused the fault.
  scene = replaced(scene, R"(, "arg": "hi")", "");
  EXPECT_EQ(bindingFaults(scene), std::vector<std::string>{});
  // A timeline signal's call.
  scene = bindingScene("Canvas/Panel", "onNext");
  // In a fresh scene setCount occurs only in the timeline signal, so the first match is the right
  // one.
  scene = replaced(scene, R"("method": "setCount")", R"("method": "setCont")");
  faults = bindingFaults(scene);
  ASSERT_EQ(faults.size(), 1u);
  // A target given by id is quoted as "#panel", not turned into its path.
  EXPECT_NE(faults[0].find(": Canvas/Clock: Timeline.signals[0].calls[0] calls \"setCont\" on \"#panel\""),
            std::string::npos)
      << faults[0];
  // A clip's curves animate registered float fields.
  for (const auto& [property, fault] : std::vector<std::pair<std::string, std::string>>{
           {"pinyin.test.Quiz.level", ""},
           {"alpha", ""},
           {"pinyin.test.Quiz.word", "clip.curves[0] animates \"pinyin.test.Quiz.word\", which is no float field"},
           {"Quizz.level", "clip.curves[0] animates \"Quizz.level\", but \"Quizz\" is no registered type"},
           {"colour", "clip.curves[0]: unknown clip property \"colour\""}}) {
    // Puts a clip in place of the state's length. A property is either a type and field joined by
    // a dot, split at the last one as the type name has dots too, or a plain clip property such as
    // alpha.
    scene = replaced(bindingScene("Canvas/Panel", "onNext"), R"("length": 1,)",
                     R"("clip": {"curves": [{"path": "", "property": ")" + property + R"(", "keys": [[0, 1]]}]},)");
    faults = bindingFaults(scene);
    if (fault.empty()) {
      EXPECT_EQ(faults, std::vector<std::string>{});
    } else {
      ASSERT_EQ(faults.size(), 1u);
      // The shared prefix is added here, so the table holds only the part that differs.
      EXPECT_NE(faults[0].find(": Canvas/Bird: Animator.states[0]." + fault), std::string::npos) << faults[0];
    }
  }
  // A call without a target never runs.
  faults = bindingFaults(
      bindingScene("Canvas/Panel", "onNext", R"(, {"type": "Toggle", "onValueChanged": [{"method": "onNext"}]})"));
  // The method exists on Quiz, but without a target the call is a fault and not just a warning.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Toggle.onValueChanged[0] calls \"onNext\" without a target"), std::string::npos)
      << faults[0];
}

TEST(PackerBindings, ATargetTheFileDoesNotHoldNeedsAMethodSomeTypeHas) {
  TempFolder tmp;
  auto b = makeBindingSource(tmp, bindingScene("Canvas/Elsewhere", "onNext"));
  auto r = packPackage(b.src, tmp / "out", b.options);
  // The target is in no part of the file, yet some registered type has the method, so the package
  // is written and the doubt is passed on as a warning.
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find(
                "Canvas/Next: Button.onClick[0] calls \"onNext\" on \"Canvas/Elsewhere\", which is not in this file"),
            std::string::npos)
      << r.warnings[0];
  auto faults = bindingFaults(bindingScene("Canvas/Elsewhere", "onNextt"));
  ASSERT_EQ(faults.size(), 1u);
  // When no type at all has the method, no object could answer the call, and the warning becomes a
  // fault.
  EXPECT_NE(faults[0].find("no registered type has such method"), std::string::npos) << faults[0];
  // A template that is not at hand: its instance's components are unknown, so are its children.
  std::string scene = bindingScene("Canvas/Gone/Deep", "onNext");
  // The instance keeps its name Score, and the call's target Canvas/Gone/Deep is not in the file
  // either. With the template not found, neither is held to be a fault.
  scene = replaced(scene, "framwork/perfab/defen/score", "lessons/none/template");
  EXPECT_EQ(bindingFaults(scene), std::vector<std::string>{});
}

TEST(PackerBindings, SeveralFaultsAreALineEach) {
  std::string scene = bindingScene("Canvas/Panel", "onNxt");
  scene = replaced(scene, R"({"type": "Canvas"})", R"({"type": "Canvass"})");
  // The unknown type on the root object does not stop the check of its children, so the misspelt
  // call below it is still reported.
  EXPECT_EQ(bindingFaults(scene).size(), 2u);
}

TEST(PackerBindings, EveryRealSceneAndTemplateBindsToTheAppsTypes) {
  const fs::path typesFile = fs::path(PINYIN_BINARY_DIR) / "pinyin-types.json";
  ASSERT_TRUE(engine::files::exists(typesFile)) << "the build writes it before packing";
  auto types = std::make_shared<TypeTable>(readTypeTable(typesFile));
  // The app's table: the engine's types and the system folders'.
  for (const char* t : {"Button", "Image", "Text", "AudioSource", "Timeline", "Animator", "VideoPlayer", "Toggle"})
    EXPECT_TRUE(types->find(t)) << t;
  // A floor against a table that was written but holds only a few types.
  EXPECT_GT(types->types.size(), 100u);

  PackOptions options;
  options.mediaRoots = {PINYIN_ASSETS_DIR, fs::path(PINYIN_BINARY_DIR) / "media",
                        fs::path(PINYIN_BINARY_DIR) / "videos"};
  options.builtinDir = fs::path(PINYIN_ASSETS_DIR) / "builtin";
  options.types = types;
  options.sceneDirs = {fs::path(PINYIN_ASSETS_DIR) / "scenes", fs::path(PINYIN_ASSETS_DIR) / "videos"};
  std::vector<std::string> warnings;
  // Faults in the built-in templates and the scene folders throw here; what comes back are
  // warnings, gathered together with those of the packages.
  ASSERT_NO_THROW(warnings = checkBuiltinBindings(options));
  TempFolder tmp;
  std::vector<fs::path> roots{fs::path(PINYIN_ASSETS_DIR) / "packages"};
  // Packages the build generates (tools/lessons) are checked the same way.
  if (fs::is_directory(fs::path(PINYIN_BINARY_DIR) / "lessons/packages"))
    roots.push_back(fs::path(PINYIN_BINARY_DIR) / "lessons/packages");
  for (const auto& root : roots) {
    // Declared outside the try block so that it is simply empty when packAll throws: the fault is
    // recorded, and the next root is still checked.
    std::vector<PackResult> results;
    try {
      results = packAll(root, tmp / "out", options);
    } catch (const PackError& e) {
      ADD_FAILURE() << e.what();
    }
    // Warnings from all roots are collected first and compared in one go, so a failure shows the
    // whole list.
    for (const auto& r : results) warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
  }
  // Every call's target is in its file.
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

}  // namespace
}  // namespace pinyin::pack
