// Packages, scenes, pictures and sounds made to break the loader or its limits: each fails (or
// plays silent) with a message and the world goes on.
#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/WorldFixture.h"
#include "engine/media/PixelImage.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/ZipArchive.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/Packages.h"

namespace engine::test {
namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Bitwise CRC-32 as zip and PNG both use it: the register starts at all ones and is inverted at
// the end, so empty input gives 0. zipClaiming and pngHeader call it to give their made-up files
// checksums that match.
uint32_t crc32Of(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffff;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is mixed
    // in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Low byte first, as zip stores its numbers: 45 becomes 2d 00. Bits above the sixteenth are
// dropped, so a name passed to zipClaiming must be shorter than 65,536 bytes.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Carries the zip64 sizes, which do not fit put32: a claim of 2^62 is written as seven zero bytes
// and then 0x40.
void put64(std::vector<uint8_t>& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One stored entry whose zip64 sizes claim `claimed` bytes uncompressed.
std::vector<uint8_t> zipClaiming(const std::string& name, std::string_view data, uint64_t claimed) {
  // Taken over the real data, so the checksum gives a reader no reason to refuse the entry; only
  // the claimed size is false.
  uint32_t crc = crc32Of(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  std::vector<uint8_t> z;
  // The zip64 extra field: id 1, a payload of 16 bytes, then the uncompressed size before the
  // compressed one. With its 4-byte head it takes 20 bytes, the extra length both headers give; a
  // field added here must change the 16 and both 20s.
  auto extra = [&] {
    put16(z, 1);
    put16(z, 16);
    put64(z, claimed);
    put64(z, data.size());
  };
  put32(z, 0x04034b50);
  put16(z, 45), put16(z, 0), put16(z, 0), put16(z, 0), put16(z, 0x21);
  // 0xffffffff in both 32-bit sizes sends the reader to the zip64 extra field for the real values.
  // Without it the 64-bit claim would not be looked at.
  put32(z, crc), put32(z, 0xffffffff), put32(z, 0xffffffff);
  put16(z, name.size()), put16(z, 20);
  z.insert(z.end(), name.begin(), name.end());
  extra();
  z.insert(z.end(), data.begin(), data.end());
  // Where the directory starts, taken before its signature is appended; the end record needs this
  // offset to lead a reader here.
  uint32_t cd = z.size();
  put32(z, 0x02014b50);
  put16(z, 45), put16(z, 45), put16(z, 0), put16(z, 0), put16(z, 0), put16(z, 0x21);
  put32(z, crc), put32(z, 0xffffffff), put32(z, 0xffffffff);
  put16(z, name.size()), put16(z, 20), put16(z, 0), put16(z, 0), put16(z, 0);
  // The second zero is the offset of the local header: the single entry starts at the first byte
  // of the file.
  put32(z, 0), put32(z, 0);
  z.insert(z.end(), name.begin(), name.end());
  extra();
  // Must be measured after the directory's extra field is written and before the end record
  // begins, or the end record would give a wrong directory size.
  uint32_t cdSize = z.size() - cd;
  put32(z, 0x06054b50);
  put16(z, 0), put16(z, 0), put16(z, 1), put16(z, 1);
  put32(z, cdSize), put32(z, cd), put16(z, 0);
  return z;
}

// Entries that all hold the same deflated bytes, written through libzip without copies.
void writeDeflated(const std::string& file, const std::vector<std::string>& names, const std::vector<uint8_t>& bytes) {
  int code = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  // An ASSERT leaves only this helper: the calling test records the failure and runs on.
  ASSERT_NE(z, nullptr);
  for (auto& n : names) {
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it.
    // It is read when the archive is closed, so the bytes must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_int64_t at = zip_file_add(z, n.c_str(), src, 0);
    ASSERT_GE(at, 0);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 1);
  }
  // Compression and writing happen here, not in zip_file_add, so a failure to do either first
  // shows in this result.
  ASSERT_EQ(zip_close(z), 0);
}

// Rewrites the uncompressed size of every entry, in the local headers and the directory.
void claimSize(std::vector<uint8_t>& z, uint32_t size) {
  // Looks for signatures at every byte offset instead of following the headers. Stopping 46 bytes
  // before the end, the fixed length of a directory entry, keeps the signature read and the size
  // write inside the buffer.
  for (size_t i = 0; i + 46 <= z.size(); ++i) {
    uint32_t sig;
    // Copied because i is often not aligned for a 32-bit read. Signature and size are in the
    // machine's byte order, which matches the zip's on a little-endian machine.
    std::memcpy(&sig, z.data() + i, 4);
    // The uncompressed size is 22 bytes into a local header and 24 into a directory entry, which
    // has one more 16-bit version field. 0 can stand for "no signature here" because a real
    // position is at least 22.
    size_t at = sig == 0x04034b50 ? i + 22 : sig == 0x02014b50 ? i + 24 : 0;
    if (at) std::memcpy(z.data() + at, &size, 4);
  }
}

// Writes archives into the fixture's data folder and takes them through the world's own package
// and scene loading, so a test sees the error a user of the world would get.
class HostileContent : public WorldFixture {
 public:
  std::string file(const std::string& name) { return (data_ / name).string(); }
  // Takes raw archive bytes, for files that ZipWriter would not produce. Returning the path lets a
  // case table build its file in place.
  std::string writeZip(const std::string& name, const std::vector<uint8_t>& bytes) {
    files::writeAtomic(file(name), std::span<const uint8_t>(bytes));
    return file(name);
  }
  // The returned path is the one later looked for in the error text, so it must be handed to
  // openAndLoad as it is.
  std::string writePackage(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipWriter zip(file(name));
    for (auto& [n, text] : entries) EXPECT_TRUE(zip.add(n, bytesOf(text)));
    EXPECT_TRUE(zip.close());
    return file(name);
  }
  // Opens the package and loads its scene "x"; the error of whichever step failed.
  std::string openAndLoad(const std::string& path) {
    auto open = world().packages().openAsync(path);
    // Opening is expected to be done after a single step; a slower open fails the check below.
    step();
    EXPECT_TRUE(open->isDone());
    if (!open->error().empty()) return open->error();
    auto load = world().loadSceneAsync("x");
    // The limit of ten steps turns a load that never finishes into a failed check instead of a
    // hanging test.
    for (int i = 0; i < 10 && !load->isDone(); ++i) step();
    EXPECT_TRUE(load->isDone());
    return load->error();
  }
};

// Each package has one value of the wrong type, at a different depth, and the error must give the
// file and the path to that member. The cases share one world, so damage left by one would show in
// the next.
TEST_F(HostileContent, ScenesAndAssetsOfTheWrongShapeFailWithTheFileAndMember) {
  // The bad name belongs to a child inside the template, so the expected path starts at the
  // template's root, not at the scene's objects.
  const std::string item = R"({"name": "Item", "children": [{"name": 7}]})";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string expected;  // in the error
  } cases[] = {
      {"scene is a list", {{"x.scene.json", "[]"}}, "x.scene.json: not an object"},
      {"name is a number", {{"x.scene.json", R"({"name": 5})"}}, "x.scene.json: name: not a text"},
      {"objects is an object", {{"x.scene.json", R"({"objects": {}})"}}, "x.scene.json: objects: not a list"},
      {"template is a number",
       {{"x.scene.json", R"({"objects": [{"template": 3}]})"}},
       "x.scene.json: objects[0].template: not a text"},
      {"object name is a number",
       {{"x.scene.json", R"({"objects": [{"name": 1.5}]})"}},
       "x.scene.json: objects[0].name: not a text"},
      {"component is a number",
       {{"x.scene.json", R"({"objects": [{"name": "a", "components": [1]}]})"}},
       "x.scene.json: objects[0].components[0]: not an object"},
      {"component type is a list",
       {{"x.scene.json", R"({"objects": [{"components": [{"type": []}]}]})"}},
       "objects[0].components[0].type: not a text"},
      {"child is text",
       {{"x.scene.json", R"({"objects": [{"children": ["b"]}]})"}},
       "objects[0].children[0]: not an object"},
      {"rect size has text",
       {{"x.scene.json", R"({"objects": [{"rect": {"size": ["w", 2]}}]})"}},
       "objects[0].rect.size: not a number"},
      {"clip length is text",
       {{"x.scene.json", R"({"objects": [{"components": [{"type": "AudioSource", "clip": "media/beep"}]}]})"},
        {"media/beep.clip.json", R"({"length": "2"})"}},
       "media/beep.clip.json: length: not a number"},
      {"template child name is a number",
       {{"x.scene.json", R"({"objects": [{"template": "media/item"}]})"}, {"media/item.json", item}},
       "media/item.json: root.children[0].name: not a text"},
      {"template is a list",
       {{"x.scene.json", R"({"objects": [{"template": "media/t"}]})"}, {"media/t.json", "[1]"}},
       "media/t.json: not an object"},
      {"picture is not one",
       {{"x.scene.json", R"({"objects": [{"components": [{"type": "Image", "sprite": "media/p"}]}]})"},
        {"media/p.png", "GIF89a...."}},
       "media/p.png: not a PNG or JPEG"},
  };
  writeScene("home", nlohmann::json::parse(R"({"objects": [{"name": "Home", "components": [{"type": "Image"}]}]})"));
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A separate file per case (p0.tesmo, p1.tesmo and so on) means that an error naming an
    // earlier package cannot pass the check.
    std::string pkg = writePackage("p" + std::to_string(n++) + ".tesmo", c.entries);
    std::string error = openAndLoad(pkg);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find(pkg), std::string::npos) << "names the package: " << error;
    // Each package has a scene "x", so this one is unloaded before the next is opened.
    world().packages().unloadAll();
    // The world goes on: a good scene still loads, and no half-built object is left over.
    world().loadScene("home");
    step(2);
    EXPECT_EQ(world().activeScene()->name(), "home");
    EXPECT_EQ(world().findObject("a"), nullptr);
    EXPECT_NE(world().findObject("Home"), nullptr);
  }
}

// n levels of {"a": ...} (or [[...]]) around an empty one.
std::string nested(int levels, bool lists = false) {
  std::string open = lists ? "[" : "{\"a\": ", close = lists ? "]" : "}";
  std::string out;
  out.reserve(static_cast<size_t>(levels) * (open.size() + close.size()) + 2);
  for (int i = 0; i < levels; ++i) out += open;
  // For objects the innermost {} is a level of its own: nested(2) is {"a": {"a": {}}}, three deep,
  // while nested(2, true) is [[]], two deep. The cases at the exact limit depend on this.
  out += lists ? "" : "{}";
  for (int i = 0; i < levels; ++i) out += close;
  return out;
}

// Covers scene, template and clip files, since each can carry the deep or oversized JSON. The
// first two cases differ by one level and so pin the depth limit exactly.
TEST_F(HostileContent, JsonNestedTooDeepOrTooBigIsRefusedWhileParsed) {
  // Left open on purpose: each case appends a nested value and the closing brace.
  const std::string scene = R"({"objects": [{"name": "a"}], "unused": )";
  const std::string clipScene =
      R"({"objects": [{"name": "a", "components": [{"type": "AudioSource", "clip": "media/c"}]}]})";
  std::string values = "[0";
  values.reserve(2 * limits::kJsonValues + 4);
  // One 0 is already there, so the list ends with kJsonValues + 1 numbers and is over the limit
  // whatever else the file has.
  for (uint64_t i = 0; i < limits::kJsonValues; ++i) values += ",0";
  values += "]";
  const std::string deep = "nested deeper than " + std::to_string(limits::kJsonDepth) + " levels";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string expected;  // in the error; "" when the scene loads
  } cases[] = {
      // The member sits at level 2 of the scene: kJsonDepth - 1 levels more is the deepest allowed.
      {"a member as deep as the limit", {{"x.scene.json", scene + nested(limits::kJsonDepth - 2) + "}"}}, ""},
      {"a member one level deeper", {{"x.scene.json", scene + nested(limits::kJsonDepth - 1) + "}"}}, deep},
      {"an unused member 100,000 objects deep", {{"x.scene.json", scene + nested(100000) + "}"}}, deep},
      {"500,000 nested lists", {{"x.scene.json", scene + nested(500000, true) + "}"}}, deep},
      {"a template 100,000 objects deep",
       {{"x.scene.json", R"({"objects": [{"template": "media/t"}]})"}, {"media/t.json", nested(100000)}},
       "media/t.json: " + deep},
      {"a clip file 100,000 objects deep",
       {{"x.scene.json", clipScene}, {"media/c.clip.json", nested(100000)}},
       "media/c.clip.json: " + deep},
      {"a template file over the byte limit",
       {{"x.scene.json", R"({"objects": [{"template": "media/t"}]})"},
        {"media/t.json", "{" + std::string(limits::kJsonBytes, ' ') + "}"}},
       "media/t.json: damaged or over the size limits"},
      {"a template of more values than the limit",
       {{"x.scene.json", R"({"objects": [{"template": "media/t"}]})"},
        {"media/t.json", R"({"name": "t", "v": )" + values + "}"}},
       "more than " + std::to_string(limits::kJsonValues) + " values"},
  };
  writeScene("home", nlohmann::json::parse(R"({"objects": [{"name": "Home"}]})"));
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string pkg = writePackage("deep" + std::to_string(n++) + ".tesmo", c.entries);
    std::string error = openAndLoad(pkg);
    if (c.expected.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_NE(world().findObject("a"), nullptr);
    } else {
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
      EXPECT_NE(error.find(pkg), std::string::npos) << "names the package: " << error;
    }
    world().packages().unloadAll();
    world().loadScene("home");
    step(2);
    EXPECT_EQ(world().activeScene()->name(), "home");
    // Holds for the accepted case too: its "a" was found above and must go when the home scene
    // replaces it.
    EXPECT_EQ(world().findObject("a"), nullptr);
  }
}

// Ten small files can ask for over a billion objects, so no limit on file size or JSON depth would
// stop them; the objects have to be counted while templates expand.
TEST_F(HostileContent, ObjectsASceneBuildsStopAtTheLimitTemplatesCountedAsTheyExpand) {
  // Template k holds ten copies of template k + 1: level 4 builds 11,111 objects, level 9 would
  // build a billion.
  std::vector<std::pair<std::string, std::string>> entries;
  for (int k = 0; k < 9; ++k) {
    nlohmann::json t{{"name", "t" + std::to_string(k)}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 10; ++i) t["children"].push_back({{"template", "media/t" + std::to_string(k + 1)}});
    entries.emplace_back("media/t" + std::to_string(k) + ".json", t.dump());
  }
  // Ends the chain: t8 refers to t9, which has no children. Its name "leaf" is what the checks
  // below search for, as the deepest object of either scene.
  entries.emplace_back("media/t9.json", R"({"name": "leaf"})");
  struct Case {
    const char* what;
    int first;  // the template the scene uses
    bool loads;
  } cases[] = {{"11,111 objects", 5, true}, {"a billion objects", 0, false}};
  writeScene("home", nlohmann::json::parse(R"({"objects": [{"name": "Home"}]})"));
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, so that each case adds its own x.scene.json to the same ten templates.
    auto files = entries;
    files.emplace_back("x.scene.json", R"({"objects": [{"template": "media/t)" + std::to_string(c.first) + R"("}]})");
    std::string error = openAndLoad(writePackage("many" + std::to_string(n++) + ".tesmo", files));
    if (c.loads) {
      EXPECT_EQ(error, "");
      size_t objects = 0;
      world().forEachObject([&](SceneObject&) { ++objects; });
      // Starting at t5 the levels t5 to t9 give 1 + 10 + 100 + 1,000 + 10,000 objects. The scene's
      // own entry becomes the t5 object and adds none.
      EXPECT_EQ(objects, 11111u);
    } else {
      EXPECT_NE(error.find("more than " + std::to_string(limits::kSceneObjects) + " objects"), std::string::npos)
          << error;
      EXPECT_EQ(world().findObject("leaf"), nullptr) << "nothing half-built is left";
    }
    world().packages().unloadAll();
    world().loadScene("home");
    step(2);
    EXPECT_EQ(world().findObject("leaf"), nullptr);
    EXPECT_NE(world().findObject("Home"), nullptr);
  }
}

// Unlike a bad template, a refused clip does not fail the scene: both cases load without an error,
// and the refusal shows only in the log.
TEST_F(HostileContent, AClipOfMoreKeysThanTheLimitIsRefusedBeforeItsKeysAreRead) {
  auto clipWith = [](uint64_t keys) {
    std::string k;
    // Each key after the first takes six characters, ",[0,0]", so the string is built without
    // growing again.
    k.reserve(keys * 6);
    for (uint64_t i = 0; i < keys; ++i) k += i ? ",[0,0]" : "[0,0]";
    return R"({"curves": [{"path": "", "property": "position.x", "keys": [)" + k + "]}]}";
  };
  const std::string scene =
      R"({"objects": [{"name": "a", "components": [{"type": "Animator", "states": [{"name": "s", "clip": "media/c"}]}]}]})";
  struct Case {
    const char* what;
    uint64_t keys;
    bool refused;
  } cases[] = {{"a thousand keys", 1000, false}, {"one key more", limits::kClipKeys + 1, true}};
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that the check below sees only this package's messages.
    log_.clear();
    std::string pkg = writePackage("clip" + std::to_string(n++) + ".tesmo",
                                   {{"x.scene.json", scene}, {"media/c.json", clipWith(c.keys)}});
    EXPECT_EQ(openAndLoad(pkg), "");
    EXPECT_EQ(log_.contains("more than " + std::to_string(limits::kClipKeys) + " keys"), c.refused);
    world().packages().unloadAll();
  }
}

// Sets false claims in the directory against data that really inflates too far. The reader has to
// hold its limits both on what the directory says and on what comes out.
TEST_F(HostileContent, ZipReadsStopAtTheLimits) {
  // A 64-byte deflated run of zeros that the directory says is 1,000 bytes.
  std::vector<uint8_t> zeros(100 << 20);
  writeDeflated(file("bomb.zip"), {"lying"}, zeros);
  auto lying = *files::readBytes(file("bomb.zip"));
  // The stream still inflates to 100 MiB, so a reader that trusts only the directory would let it
  // through.
  claimSize(lying, 1000);
  writeZip("lying.zip", lying);
  writeDeflated(file("big.zip"), {"big"}, zeros);
  // The buffer may change only now, as big.zip is already closed and libzip no longer reads from
  // it. Each of the nine parts is 60 MiB: eight make 480 MiB and are expected to read, the ninth
  // would bring 540 MiB.
  zeros.resize(60 << 20);
  std::vector<std::string> many;
  for (int i = 0; i < 9; ++i) many.push_back("part" + std::to_string(i));
  writeDeflated(file("many.zip"), many, zeros);

  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> entries;
    size_t readable;  // how many of the entries read
  } cases[] = {
      {"directory claims 2^62 bytes",
       writeZip("claim.zip", zipClaiming("x.scene.json", "{}", 1ull << 62)),
       {"x.scene.json"},
       0},
      {"directory claims 4 GB",
       writeZip("claim4.zip", zipClaiming("x.scene.json", "{}", 4ull << 30)),
       {"x.scene.json"},
       0},
      {"inflates past its claim", file("lying.zip"), {"lying"}, 0},
      {"one entry over the entry limit", file("big.zip"), {"big"}, 0},
      {"entries together over the package limit", file("many.zip"), many, 8},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto zip = ZipArchive::open(c.file);
    if (!zip) continue;  // refused at the directory already
    size_t readable = 0;
    // Goes on after a failed read, so the sum is the number of entries that read, not the position
    // of the first failure.
    for (auto& e : c.entries) readable += zip->read(e).has_value();
    EXPECT_EQ(readable, c.readable);
    // The total may pass the package limit by at most 64 KiB, so an entry that fails must also
    // have stopped inflating early.
    EXPECT_LE(zip->bytesInflated(), limits::kPackageBytes + (64 << 10));
  }
  // Through the package loader: a failed open, not a crash.
  EXPECT_FALSE(openAndLoad(file("claim.zip")).empty());
}

// A PNG signature and header of the given size, with a short run of image data after it.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG numbers have the high byte first, so put32 cannot be used: 16000 is written as 00 00 3e
  // 80.
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  for (uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);
  // The chunk checksum covers the type and the 13 data bytes but not the length: 17 bytes,
  // starting after the 8-byte signature and the 4-byte length. With a wrong checksum a decoder
  // could refuse the header before it looked at the size.
  uint32_t crc = crc32Of(b.data() + 12, 17);
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  std::vector<uint8_t> idat = {0, 0, 0, 10, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0, 1, 0, 0, 5, 0, 1};
  b.insert(b.end(), idat.begin(), idat.end());
  return b;
}

// A JPEG start with a baseline frame header of the given size.
std::vector<uint8_t> jpegHeader(uint16_t w, uint16_t h) {
  // The frame header stores height before width, each with the high byte first. The list ends
  // after the frame header, with no tables or scan, so it serves for reading the size but not for
  // decoding a picture.
  return {0xff,
          0xd8,
          0xff,
          0xe0,
          0,
          4,
          'J',
          'F',
          0xff,
          0xc0,
          0,
          11,
          8,
          static_cast<uint8_t>(h >> 8),
          static_cast<uint8_t>(h),
          static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(w),
          1,
          1,
          0x11,
          0};
}

// The limit itself must still play, and one second more must not. A refused sound still becomes a
// clip with its true length, so code that waits for it to end keeps its timing.
TEST(HostileSounds, ASoundOverTheSoundLimitKeepsItsLengthAndPlaysSilent) {
  TempFolder dir;
  const auto ogg = dir.path() / "long.ogg";
  const std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i anullsrc=r=8000:cl=mono -t " +
                          std::to_string(limits::kSoundSeconds + 10) + " -c:a libvorbis '" + ogg.string() + "'";
  // Needs ffmpeg with libvorbis on the machine; without them the test fails here, before the
  // missing file would be read.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const int rate = 8000;
  struct Case {
    const char* what;
    std::string ext;
    std::vector<uint8_t> bytes;
    double seconds;
    bool playable;  // the clip keeps its bytes for the mixer
  } cases[] = {
      {"a WAV as long as the limit", "wav", wavBytes(rate, static_cast<uint32_t>(limits::kSoundSeconds * rate)),
       limits::kSoundSeconds, true},
      {"a WAV a second longer", "wav", wavBytes(rate, static_cast<uint32_t>((limits::kSoundSeconds + 1) * rate)),
       limits::kSoundSeconds + 1, false},
      {"an Ogg ten seconds longer", "ogg", *files::readBytes(ogg), limits::kSoundSeconds + 10, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case and before the decoding, so it holds this sound's messages and no
    // others.
    LogCapture log;
    auto clip = std::dynamic_pointer_cast<AudioClip>(decodeAsset("media/long", c.ext, c.bytes));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, c.seconds, 0.05);
    EXPECT_EQ(clip->bytes.empty(), !c.playable);
    EXPECT_EQ(log.contains("not played: media/long." + c.ext), !c.playable);
  }
}

// Real PNGs on both sides of the width limit fix the boundary, and bare headers claim sizes too
// big to allocate in a test. Each input goes through decodeImage and spriteFromBytes, which must
// agree.
TEST(HostilePictures, OnlyPngAndJpegWithinTheSizeLimitDecode) {
  std::vector<uint8_t> xcf = bytesOf("gimp xcf v011");
  // The zero byte after the version is pushed by hand, because a string_view made from a literal
  // stops before its terminator.
  xcf.push_back(0);
  for (uint32_t v : {0x7fffffffu, 0x7fffffffu, 0u})
    for (int i = 3; i >= 0; --i) xcf.push_back(static_cast<uint8_t>(v >> (8 * i)));
  // Encodes a true picture of four bytes per pixel. The limit cases use a height of 1, so only the
  // width can decide the result and the buffer stays small.
  auto png = [](int w, int h) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(encodePng(PixelImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 90)}, out));
    return out;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool decodes;
  } cases[] = {
      {"a small PNG", png(3, 2), true},
      {"a PNG as wide as the limit", png(limits::kPictureSide, 1), true},
      {"a PNG one pixel wider", png(limits::kPictureSide + 1, 1), false},
      {"a 16000 x 16000 PNG header", pngHeader(16000, 16000), false},
      {"a PNG header of 2^31 - 1 rows", pngHeader(1, 0x7fffffff), false},
      {"a 16000 x 16000 JPEG header", jpegHeader(16000, 16000), false},
      {"an XCF-looking file", xcf, false},
      {"a GIF", bytesOf("GIF89a\x01\x00\x01\x00\x80\x00\x00"), false},
      {"a BMP", bytesOf("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"), false},
      {"a TGA-looking file", std::vector<uint8_t>(40, 0), false},
      {"nothing", {}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeImage(c.bytes).has_value(), c.decodes);
    // Avatars from the web go the same way.
    EXPECT_EQ(spriteFromBytes(c.bytes, "avatar") != nullptr, c.decodes);
  }
  // Width and height differ so that swapping them would be noticed, since JPEG stores the height
  // first. The call succeeds on a header without image data, so the size can be known before any
  // pixels are decoded.
  auto header = readPictureHeader(jpegHeader(640, 480));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, PictureFormat::Jpeg);
  EXPECT_EQ(header->width, 640);
  EXPECT_EQ(header->height, 480);
}

}  // namespace
}  // namespace engine::test
