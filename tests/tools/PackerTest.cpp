/*
 * Builds small package folders in temporary directories, packs them with packPackage or packAll,
 * and checks the archive, the version file beside it and the returned result. makeSource supplies
 * a plain package, while makeMediaSource supplies a scene that refers to media kept in other
 * roots. Archives are read back through ZipArchive, and once through libzip directly for the entry
 * time. Each test has its own TempFolder, so no state passes between tests, but within one test
 * the order of packs matters because a later pack is compared with what an earlier one left. The
 * last test runs the packer over the real packages and needs the build's generated media.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/ZipArchive.h"
#include "tools/pack/Packer.h"

namespace pinyin::pack {
namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// ASSERT_TRUE needs a void function, and on failure it returns only from put; the calling test
// carries on.
void put(const fs::path& file, std::string_view text) { ASSERT_TRUE(engine::files::writeAtomic(file, text)); }

// Turns a failed read into an empty vector so callers can hash or compare directly. A missing file
// and an empty one look the same here.
std::vector<uint8_t> fileBytes(const fs::path& file) {
  return engine::files::readBytes(file).value_or(std::vector<uint8_t>{});
}

// A source folder "07b" with a scene, two media files, a manifest and a hidden file.
fs::path makeSource(const TempFolder& tmp, int version = 3) {
  fs::path src = tmp / "src/07b";
  put(src / "07b.scene.json", R"({"name": "07b", "objects": []})");
  // The explicit length 11 keeps the zero byte and the two bytes after it; without it the string
  // would stop at the first zero, after 8 bytes.
  put(src / "ball.png", std::string("\x89PNG\r\n\x1a\n\0\x01\x02", 11));
  put(src / "sounds/b.clip.json", R"({"length": 1.5})");
  put(src / ".DS_Store", "junk");
  // The manifest supplies only the version number and is not packed, which is why raising it
  // leaves the archive bytes alone.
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
  // The comparison is ordered and exact: a stray .DS_Store or package.json, or a different entry
  // order, fails it.
  EXPECT_EQ(zip->entries(), (std::vector<std::string>{"07b.scene.json", "ball.png", "sounds/b.clip.json"}));
  for (const auto& name : zip->entries()) EXPECT_EQ(zip->read(name), fileBytes(src / name)) << name;
}

TEST(Packer, VersionFileCarriesTheVersionAndThePackageDigest) {
  TempFolder tmp;
  auto r = packPackage(makeSource(tmp), tmp / "out");
  // Hashes the archive as it lies on disk, so the reported digest is checked against the written
  // file and not against itself.
  std::string digest = sha256Hex(fileBytes(tmp / "out/07b.tesmo"));
  EXPECT_EQ(r.sha256, digest);
  EXPECT_EQ(engine::files::readText(tmp / "out/07bVer.conf"), "version=3&sha256=" + digest + "\n");
}

// Other tests use sha256Hex to compute their expected digests, so it is pinned here to the
// well-known digest of "abc".
TEST(Packer, Sha256MatchesKnownDigest) {
  EXPECT_EQ(sha256Hex(bytesOf("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Packer, SameSourcesGiveTheSameBytesWithAFixedEntryTime) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  // Two separate output folders force two full packs; packing twice into one folder would find the
  // first archive and write nothing.
  packPackage(src, tmp / "a");
  packPackage(src, tmp / "b");
  EXPECT_EQ(fileBytes(tmp / "a/07b.tesmo"), fileBytes(tmp / "b/07b.tesmo"));
  EXPECT_EQ(engine::files::readText(tmp / "a/07bVer.conf"), engine::files::readText(tmp / "b/07bVer.conf"));

  int code = 0;
  zip_t* z = zip_open((tmp / "a/07b.tesmo").c_str(), ZIP_RDONLY, &code);
  ASSERT_TRUE(z);
  zip_stat_t st;
  ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
  // Zip entries store local wall-clock time without a zone, so converting back with localtime_r
  // gives the same year in any time zone. tm_year counts from 1900, so 1980 is stored as 80.
  std::tm local{};
  localtime_r(&st.mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 1980);
  // Closes the archive without writing anything back.
  zip_discard(z);
}

TEST(Packer, UnchangedSourcesRewriteNothing) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  auto first = packPackage(src, tmp / "out");
  // Same output folder as the first pack, so there is an archive and a version file to compare
  // with.
  auto second = packPackage(src, tmp / "out");
  EXPECT_FALSE(second.packageWritten);
  EXPECT_FALSE(second.versionWritten);
  EXPECT_EQ(second.sha256, first.sha256);
  // Hidden files are not content.
  put(src / ".DS_Store", "other junk");
  EXPECT_FALSE(packPackage(src, tmp / "out").packageWritten);
}

TEST(Packer, RaisedVersionRewritesOnlyTheVersionFile) {
  TempFolder tmp;
  fs::path src = makeSource(tmp, 3);
  auto first = packPackage(src, tmp / "out");
  // Only the manifest changes, so the version file must pair the new number 4 with the digest of
  // the first pack.
  put(src / "package.json", R"({"version": 4})");
  auto r = packPackage(src, tmp / "out");
  EXPECT_FALSE(r.packageWritten);
  EXPECT_TRUE(r.versionWritten);
  EXPECT_FALSE(r.versionNotRaised);
  EXPECT_EQ(engine::files::readText(tmp / "out/07bVer.conf"), "version=4&sha256=" + first.sha256 + "\n");
}

TEST(Packer, ChangedContentIsRepackedAndFlaggedWhenTheVersionStays) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  auto first = packPackage(src, tmp / "out");
  // The manifest still says 3. The unchanged version is reported through versionNotRaised and does
  // not stop the pack; the version file is rewritten too, since its digest changed.
  put(src / "ball.png", "new picture");
  auto r = packPackage(src, tmp / "out");
  EXPECT_TRUE(r.packageWritten);
  EXPECT_TRUE(r.versionWritten);
  EXPECT_TRUE(r.versionNotRaised);
  EXPECT_NE(r.sha256, first.sha256);
  EXPECT_EQ(r.sha256, sha256Hex(fileBytes(tmp / "out/07b.tesmo")));
  EXPECT_EQ(engine::ZipArchive::open(tmp / "out/07b.tesmo")->read("ball.png"), bytesOf("new picture"));
}

TEST(Packer, VersionDefaultsToOne) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  fs::remove(src / "package.json");
  EXPECT_EQ(packPackage(src, tmp / "out").version, 1);
  // Covers the second way to have no version: a manifest that exists but lacks the key.
  put(src / "package.json", "{}");
  EXPECT_EQ(readManifestVersion(src / "package.json"), 1);
}

TEST(Packer, MissingSceneIsAnError) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  fs::remove(src / "07b.scene.json");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  // Neither output may exist after the error, so the scene has to be checked before anything is
  // written.
  EXPECT_FALSE(engine::files::exists(tmp / "out/07b.tesmo"));
  EXPECT_FALSE(engine::files::exists(tmp / "out/07bVer.conf"));
}

TEST(Packer, BadSceneIsAnError) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  // Valid JSON, but the scene's name differs from its folder 07b.
  put(src / "07b.scene.json", R"({"name": "08p", "objects": []})");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  put(src / "07b.scene.json", "{ not json");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  // Restores the good scene first, so that the second scene file is the only reason left for the
  // error.
  put(src / "07b.scene.json", R"({"name": "07b", "objects": []})");
  put(src / "extra.scene.json", R"({"name": "extra", "objects": []})");
  EXPECT_THROW(packPackage(src, tmp / "out"), PackError);
  EXPECT_FALSE(engine::files::exists(tmp / "out/07b.tesmo"));
}

TEST(Packer, BadManifestIsAnError) {
  TempFolder tmp;
  fs::path src = makeSource(tmp);
  // In turn: cut-off JSON, an array instead of an object, a version given as text, zero, and a
  // fraction.
  for (const char* manifest :
       {"{\"version\": ", "[3]", R"({"version": "3"})", R"({"version": 0})", R"({"version": 2.5})"}) {
    put(src / "package.json", manifest);
    EXPECT_THROW(packPackage(src, tmp / "out"), PackError) << manifest;
  }
  EXPECT_FALSE(engine::files::exists(tmp / "out/07bVer.conf"));
}

TEST(Packer, MissingSourceRootIsAnError) {
  TempFolder tmp;
  EXPECT_THROW(packAll(tmp / "nowhere", tmp / "out"), PackError);
}

// A scene naming shared media; the roots "repo" (recorded, drawn) and "gen" (generated).
struct MediaSetup {
  // src is the package folder itself, while repo and gen are roots under which a reference is
  // looked up by its full path.
  fs::path src, repo, gen;
  PackOptions options;
};

MediaSetup makeMediaSource(const TempFolder& tmp, const std::string& clip) {
  MediaSetup m{tmp / "src/07b", tmp / "repo", tmp / "gen", {}};
  // Splices the clip into an AudioSource. The "ref" value and the text look like media paths but
  // are decoys: no such files exist, so treating them as references would fail the pack.
  put(m.src / "07b.scene.json", R"({"name": "07b", "objects": [{"name": "n", "components": [
      {"type": "AudioSource", "clip": ")" +
                                    clip + R"("},
      {"type": "X", "target": {"ref": "narration/not/media"}, "text": "narration 1/2"}]}]})");
  // Order decides which root wins: repo is searched before gen, and the package's own folder comes
  // before both.
  m.options.mediaRoots = {m.repo, m.gen};
  return m;
}

TEST(Packer, ReferencedMediaComeFromTheFirstPlaceThatHoldsThem) {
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
    // The reference carries no extension, so either hi.ogg or hi.wav can satisfy it, and the entry
    // keeps the extension of the file found.
    auto m = makeMediaSource(tmp, "narration/07b/hi");
    std::map<std::string, fs::path> roots{{"src", m.src}, {"repo", m.repo}, {"gen", m.gen}};
    for (const auto& f : c.files) {
      // "gen:narration/07b/hi.ogg" splits at index 3 into the root gen and the path after the
      // colon. The file's content is the text "gen", so the packed bytes reveal which root was
      // used.
      auto colon = f.find(':');
      put(roots[f.substr(0, colon)] / f.substr(colon + 1), f.substr(0, colon));
    }
    // Media nobody names stay out.
    put(m.gen / "narration/07b/unused.ogg", "gen");
    put(m.repo / "art/duck.svg", "repo");
    packPackage(m.src, tmp / "out", m.options);
    auto zip = engine::ZipArchive::open(tmp / "out/07b.tesmo");
    ASSERT_TRUE(zip);
    // The exact list also shows that a reference found in two places is packed once.
    EXPECT_EQ(zip->entries(), (std::vector<std::string>{"07b.scene.json", c.entry}));
    EXPECT_EQ(zip->read(c.entry), bytesOf(c.from));
  }
}

TEST(Packer, AMissingReferenceFailsNamingTheSceneFileAndTheReference) {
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
    // Lets names such as framwork/music/none be looked up among the built-in resources as well as
    // the media roots.
    m.options.builtinDir = fs::path(PINYIN_ASSETS_DIR) / "builtin";
    try {
      packPackage(m.src, tmp / "out", m.options);
      // Reached only if nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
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
  // A built-in resource satisfies the reference without being copied, so the result lists no
  // media.
  EXPECT_EQ(packPackage(m.src, tmp / "out", m.options).media.size(), 0u);
}

TEST(Packer, EveryRealPackagePacksAndHoldsItsScene) {
  TempFolder tmp;
  fs::path root = fs::path(PINYIN_ASSETS_DIR) / "packages";
  // The media roots run from the assets folder to the build's generated media and videos, so an
  // asset file wins over a generated one.
  PackOptions options{
      {PINYIN_ASSETS_DIR, fs::path(PINYIN_BINARY_DIR) / "media", fs::path(PINYIN_BINARY_DIR) / "videos"},
      fs::path(PINYIN_ASSETS_DIR) / "builtin"};
  auto results = packAll(root, tmp / "out", options);
  // Without this check an empty result would skip the loop and pass.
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
    ASSERT_EQ(scenes.size(), 1u);
    auto bytes = zip->read(scenes[0]);
    ASSERT_TRUE(bytes);
    // With exceptions turned off, bad JSON gives a discarded value, which the is_object check then
    // catches.
    auto scene = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    ASSERT_TRUE(scene.is_object());
    EXPECT_EQ(scene.value("name", ""), r.name);
    EXPECT_EQ(engine::files::readText(tmp / "out" / (r.name + "Ver.conf")), versionFileText(r.version, r.sha256));
    EXPECT_LT(r.size, kPackageSizeGoal);
  }
}

}  // namespace
}  // namespace pinyin::pack
