// pinyin-render run for real on a scene file, and the lesson videos the build made with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/ZipArchive.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoClip.h"

namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

const fs::path kRender = fs::path(PINYIN_BINARY_DIR) / "tools" / "pinyin-render";

struct Run {
  // The raw wait status from pclose, not the exit code; it stays -1 if the command could not be
  // started.
  int status = -1;
  std::string out;
};

// Runs the tool through the shell and collects its output. Only the tool's path is quoted, so
// paths inside args must be free of spaces and shell characters. Error output is merged into the
// same pipe, so a failing test can print it.
Run run(const std::string& args) {
  Run r;
  std::string cmd = "'" + kRender.string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads to the end of the output before pclose, so the tool can't block on a full pipe or lose
  // its reader while still writing.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.status = pclose(p);
  return r;
}

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// The iterator throws if the folder does not exist, so a run that made no folder fails the test
// instead of counting 0.
size_t countFrames(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".png") ++n;
  return n;
}

// A green panel that slides from the left half to the right half in one second, over a blue
// camera background; its picture comes from the scene's own folder.
constexpr const char* kScene = R"({"name": "tiny", "objects": [
  {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "background": "#0000FF"}]},
  {"name": "ui", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "components": [{"type": "Canvas"}, {"type": "Animator", "states": [{"name": "go", "length": 1, "clip":
     {"length": 1, "curves": [{"path": "box", "property": "position.x", "mode": "linear",
                               "keys": [[0, -480], [1, 480]]}]}}]}],
   "children": [{"name": "box", "rect": {"position": [-480, 0], "size": [400, 400]},
                 "components": [{"type": "Image", "sprite": "pictures/red"}]}]}]})";

constexpr const char* kRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#FF0000"/></svg>)";

TEST(RenderTool, WritesEachFrameOfTheSceneAtItsTime) {
  TempFolder tmp;
  ASSERT_TRUE(engine::files::writeAtomic(tmp.path() / "scene" / "tiny.scene.json", kScene));
  ASSERT_TRUE(engine::files::writeAtomic(tmp.path() / "scene" / "pictures" / "red.svg", kRed));
  fs::path out = tmp.path() / "frames";
  // 1.2 seconds at 10 frames per second gives 12 frames, numbered 0 to 11. The last one shows 1.1
  // s, just past the end of the one-second animation.
  auto r = run((tmp.path() / "scene" / "tiny.scene.json").string() + " --fps 10 --seconds 1.2 --size 320x180 " +
               out.string());
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(countFrames(out), 12u);

  // (x, y) in a 320 x 180 frame: the box is 400 units wide of 1920, about 67 pixels.
  auto pixel = [&](int frame, int x, int y) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    auto bytes = engine::files::readBytes(out / name);
    EXPECT_TRUE(bytes) << name;
    auto image = bytes ? engine::decodeImage(*bytes) : std::nullopt;
    EXPECT_TRUE(image && image->width == 320 && image->height == 180) << name;
    Pixel p{};
    if (image && image->valid()) {
      // Rows are stored top to bottom with 4 bytes a pixel: in a 320 wide image, (240, 90) starts
      // at (90 * 320 + 240) * 4 = 116160.
      const uint8_t* q = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
      p = {q[0], q[1], q[2]};
    }
    return p;
  };
  // 1920 units map to 320 pixels, 6 units a pixel, so the box centre at -480 and 480 lies 80
  // pixels either side of the middle, at x 80 and 240.
  const int left = 160 - 80, right = 160 + 80, mid = 90;
  // At frame 5 the box is halfway, centred on x 160 and reaching about 33 pixels each way, so x 80
  // is blue again. Frame 11 checks that the box stays at the right after the animation ends and
  // does not start over.
  struct Case {
    int frame, x;
    bool red;
  } cases[]{{0, left, true},   {0, right, false}, {5, 160, true},   {5, left, false},
            {10, right, true}, {10, left, false}, {11, right, true}};
  for (const auto& c : cases) {
    auto p = pixel(c.frame, c.x, mid);
    if (c.red)
      EXPECT_TRUE(p.r > 200 && p.g < 60 && p.b < 60) << "frame " << c.frame << " x " << c.x;
    else
      EXPECT_TRUE(p.b > 200 && p.r < 60) << "frame " << c.frame << " x " << c.x;
  }

  // Two parts write the frames between them, each once.
  fs::path parts = tmp.path() / "parts";
  // Parts count from 0, so "0/2" and "1/2" are the whole set. Both write to one folder, and the
  // count of 12 shows no frame is left out.
  for (const char* part : {"0/2", "1/2"}) {
    r = run((tmp.path() / "scene" / "tiny.scene.json").string() + " --fps 10 --seconds 1.2 --size 320x180 --part " +
            part + " " + parts.string());
    ASSERT_EQ(r.status, 0) << r.out;
  }
  EXPECT_EQ(countFrames(parts), 12u);
  // A frame must not depend on how the work was split: its bytes equal those of the single run.
  EXPECT_EQ(engine::files::readBytes(parts / "frame_00007.png"), engine::files::readBytes(out / "frame_00007.png"));
}

TEST(RenderTool, RefusesBadArguments) {
  TempFolder tmp;
  ASSERT_TRUE(engine::files::writeAtomic(tmp.path() / "tiny.scene.json", kScene));
  // Valid JSON but not an object, to reach the scene loading error and not a parse error.
  ASSERT_TRUE(engine::files::writeAtomic(tmp.path() / "list.scene.json", "[1, 2]"));
  const std::string scene = (tmp.path() / "tiny.scene.json").string(), out = (tmp.path() / "out").string();
  // In turn: no scene file, no --fps, a size without a height, part 2 of 2 where the last valid
  // part is 1, and a frame rate of zero.
  for (const std::string& args :
       {"--fps 25 --seconds 1 --size 320x180 " + out, scene + " --seconds 1 --size 320x180 " + out,
        scene + " --fps 25 --seconds 1 --size 320 " + out,
        scene + " --fps 25 --seconds 1 --size 320x180 --part 2/2 " + out,
        scene + " --fps 0 --seconds 1 --size 320x180 " + out}) {
    // Exit code 2 means the arguments were refused; 1, checked below, means they were accepted but
    // the scene could not be used. WEXITSTATUS takes the code out of the wait status.
    EXPECT_EQ(WEXITSTATUS(run(args).status), 2) << args;
  }
  auto missing = run((tmp.path() / "none.scene.json").string() + " --fps 25 --seconds 1 --size 320x180 " + out);
  EXPECT_EQ(WEXITSTATUS(missing.status), 1) << missing.out;
  auto list = run((tmp.path() / "list.scene.json").string() + " --fps 25 --seconds 1 --size 320x180 " + out);
  EXPECT_EQ(WEXITSTATUS(list.status), 1) << list.out;
}

TEST(LessonVideos, LessonAHoldsItsVideoAndTheLetterSound) {
  auto zip = engine::ZipArchive::open(fs::path(PINYIN_BINARY_DIR) / "content" / "01a.tesmo");
  ASSERT_TRUE(zip);
  auto bytes = zip->read("video/01a/intro.webm");
  ASSERT_TRUE(bytes);
  // The limit is 2 MiB, 2097152 bytes, for the encoded file.
  EXPECT_LT(bytes->size(), 2u * 1024 * 1024);
  auto clip = engine::decodeVideoFile(*bytes, "video/01a/intro");
  ASSERT_TRUE(clip);
  EXPECT_GE(clip->length, 15.0);
  EXPECT_LE(clip->length, 25.0);
  EXPECT_EQ(clip->width, 960);
  EXPECT_EQ(clip->height, 540);
  EXPECT_TRUE(clip->hasAudio);

  // The sound the lesson plays when the letter is said.
  engine::Resources builtin(fs::path(PINYIN_ASSETS_DIR) / "builtin");
  // Loaded by resource name, without an extension, from the built-in folder and not from the
  // package.
  auto a = builtin.load<engine::AudioClip>("pinyin_data/1danyunmu/1a");
  ASSERT_TRUE(a);
  EXPECT_GT(a->length, 0.2);
}

// The video clips a scene names: every "clip" under "video/".
void collectVideoClips(const nlohmann::json& v, std::set<std::string>& out) {
  if (v.is_object()) {
    // A "clip" can also be an object, as in an Animator state, so whatever is not a video path is
    // searched further; plain values end the recursion.
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() == "clip" && it->is_string() && it->get<std::string>().starts_with("video/"))
        out.insert(it->get<std::string>());
      else
        collectVideoClips(*it, out);
  } else if (v.is_array()) {
    for (const auto& e : v) collectVideoClips(e, out);
  }
}

// Every described video is played by the package of its set and packed there as rendered: its
// length and size as described, with its narration; no package brings a video of its own.
TEST(LessonVideos, EveryDescribedVideoIsRenderedIntoThePackageThatPlaysIt) {
  const fs::path assets = PINYIN_ASSETS_DIR;
  for (const auto& e : fs::recursive_directory_iterator(assets / "packages"))
    EXPECT_NE(e.path().extension(), ".webm") << e.path() << ": videos are rendered by the build";
  // Counts the descriptions checked, so the test can't pass by finding none.
  int described = 0;
  for (const auto& set : fs::directory_iterator(assets / "videos")) {
    const std::string name = set.path().filename().string();
    SCOPED_TRACE(name);
    const fs::path scene = assets / "packages" / name / (name + ".scene.json");
    ASSERT_TRUE(fs::exists(scene)) << "a video set is named after the package that plays it";
    std::set<std::string> played;
    // Collected once for each set, then each description below is looked up in it. Broken JSON
    // throws here and fails the test.
    collectVideoClips(nlohmann::json::parse(engine::files::readText(scene)), played);
    auto zip = engine::ZipArchive::open(fs::path(PINYIN_BINARY_DIR) / "content" / (name + ".tesmo"));
    ASSERT_TRUE(zip);
    for (const auto& f : fs::directory_iterator(set.path())) {
      const std::string file = f.path().filename().string();
      // A scene file also has the extension .json, so it needs the suffix check to be left out;
      // the .json files that remain are video descriptions.
      if (f.path().extension() != ".json" || file.ends_with(".scene.json")) continue;
      // The path comes from the set and the file name: intro.json in the set 01a gives
      // video/01a/intro. The scene names it like this, while the archive entry adds .webm.
      const std::string clipPath = "video/" + name + "/" + f.path().stem().string();
      SCOPED_TRACE(clipPath);
      ++described;
      const auto d = nlohmann::json::parse(engine::files::readText(f.path()));
      EXPECT_TRUE(played.count(clipPath)) << "the package does not name it";
      auto bytes = zip->read(clipPath + ".webm");
      ASSERT_TRUE(bytes);
      auto clip = engine::decodeVideoFile(*bytes, clipPath);
      ASSERT_TRUE(clip);
      // Allows 0.15 s either way: a video described as 20 seconds may last from 19.85 to 20.15.
      EXPECT_NEAR(clip->length, d["seconds"].get<double>(), 0.15);
      EXPECT_EQ(clip->width, d["size"][0].get<int>());
      EXPECT_EQ(clip->height, d["size"][1].get<int>());
      // Sound must be there exactly when narration is listed. A description without the key counts
      // as an empty list, so its video must be silent.
      EXPECT_EQ(clip->hasAudio, !d.value("narration", nlohmann::json::array()).empty());
    }
  }
  EXPECT_GE(described, 7);
}

}  // namespace
