// The screens a child sees, in the window, are drawn with pictures: each has many colours, and
// known pictures show their own colours where the screen places them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;

engine::PixelImage load(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  auto img = bytes ? engine::decodeImage(*bytes) : std::nullopt;
  return img ? *img : engine::PixelImage{};
}

// Colours that each cover at least a thousandth of the frame: text edges do not count, drawn
// pictures and scenes do.
int significantColours(const engine::PixelImage& img) {
  std::map<uint32_t, int> count;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    ++count[img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]];
  int n = 0;
  for (auto& [c, k] : count)
    if (k * 1000 >= img.width * img.height) ++n;
  return n;
}

// Share (0..1) of the box (fractions of the frame) within a small distance of the colour.
float shareOfColour(const engine::PixelImage& img, float x0, float y0, float x1, float y1, uint32_t rgb) {
  int n = 0, all = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
    for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x, ++all) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      int d = std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xFF)) + std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xFF)) +
              std::abs(p[2] - static_cast<int>(rgb & 0xFF));
      if (d < 24) ++n;
    }
  return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
}

struct WindowRun {
  fs::path work;
  explicit WindowRun(const std::string& name)
      : work(fs::temp_directory_path() / ("pinyin-art-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(work);
    fs::create_directories(work / "data");
  }
  ~WindowRun() { fs::remove_all(work); }
  std::string file(const std::string& name) const { return (work / name).string(); }
  std::string log() const { return engine::files::readText(work / "log.txt"); }
  // headless: frames unpaced and drawn only for the screenshots (the same renderer as the window).
  int run(const std::string& script, bool headless = false) const {
    std::ofstream(work / "run.script") << script;
    std::string cmd = std::string(PINYIN_BINARY_DIR) + "/app/pinyin" + (headless ? " --headless" : "") + " --data " +
                      file("data") + " --script " + file("run.script") + " > " + file("log.txt") + " 2>&1";
    return std::system(cmd.c_str());
  }
};

// A picture's colour in a box of a screen, covering at least the given share of the box.
struct KeyPixels {
  const char* what;
  float x0, y0, x1, y1;
  uint32_t rgb;
  float share;
};

void expectArt(const WindowRun& w, const std::string& shot, const std::vector<KeyPixels>& keys) {
  auto img = load(w.work / shot);
  ASSERT_TRUE(img.valid()) << shot;
  EXPECT_GT(significantColours(img), 15) << shot << " is drawn in few colours";
  for (const auto& k : keys)
    EXPECT_GE(shareOfColour(img, k.x0, k.y0, k.x1, k.y1, k.rgb), k.share) << shot << ": " << k.what;
}

constexpr uint32_t kPath = 0xF3D7A4;  // the sand path between the lesson stones

TEST(WindowArt, WelcomeLoadingMapPanelsAndSettingsShowTheirPictures) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs the suite under xvfb-run)";
  WindowRun w("screens");
  std::string script;
  for (const std::string& line : std::vector<std::string>{"wait 1",
                                                          "expect scene Welcome",
                                                          "tap Canvas/useragPanel/xieyi/agree",
                                                          "wait 0.3",
                                                          "screenshot " + w.file("welcome.png"),
                                                          "tap Canvas/visitorBtn",
                                                          "wait 0.3",
                                                          "screenshot " + w.file("loading.png"),
                                                          "until scene pinyin_map",
                                                          "wait 0.5",
                                                          "screenshot " + w.file("map1.png"),
                                                          "tap maps/pinyin_1map/next",
                                                          "wait 0.5",
                                                          "screenshot " + w.file("map2.png"),
                                                          "tap maps/pinyin_2map/next",
                                                          "wait 0.5",
                                                          "screenshot " + w.file("map3.png"),
                                                          "seed 42",
                                                          "tap Canvas/settingBtn",
                                                          "wait 0.2",
                                                          "tap setting/Panel/jzyz/box/numbers/number1",
                                                          "wait 0.2",
                                                          "expect inactive setting/Panel/jzyz",
                                                          "screenshot " + w.file("settings.png")})
    script += line + "\n";
  ASSERT_EQ(w.run(script), 0) << w.log();
  EXPECT_EQ(w.log().find("running headless"), std::string::npos);

  expectArt(w, "welcome.png",
            {{"the mascot's hair", 0.14f, 0.50f, 0.26f, 0.68f, 0xF1A11E, 0.08f},
             {"the magician's robe", 0.79f, 0.42f, 0.86f, 0.52f, 0x0074BA, 0.2f}});
  expectArt(w, "loading.png",
            {{"the chick", 0.46f, 0.40f, 0.54f, 0.52f, 0xFCD53F, 0.3f},
             {"the grass", 0.30f, 0.90f, 0.70f, 0.97f, 0x7ED321, 0.8f}});
  // Each first stone shows its picture above its letter; the path runs on to the next stone.
  expectArt(w, "map1.png",
            {{"the aunt on the stone a", 0.11f, 0.245f, 0.14f, 0.29f, 0xF1A11E, 0.15f},
             {"the path from a to o", 0.178f, 0.30f, 0.198f, 0.33f, kPath, 0.6f}});
  expectArt(w, "map2.png",
            {{"the grass on the stone c", 0.11f, 0.245f, 0.14f, 0.29f, 0x86D72F, 0.08f},
             {"the path from c to s", 0.178f, 0.30f, 0.198f, 0.33f, kPath, 0.6f}});
  expectArt(w, "map3.png",
            {{"the dress on the stone ün", 0.11f, 0.245f, 0.14f, 0.29f, 0x46A4FB, 0.25f},
             {"the path from ün to ang", 0.178f, 0.30f, 0.198f, 0.33f, kPath, 0.6f}});
  expectArt(w, "settings.png",
            {{"the sky", 0.30f, 0.02f, 0.40f, 0.06f, 0x8FD3F4, 0.8f},
             {"the books", 0.92f, 0.80f, 0.96f, 0.88f, 0xCA0B4A, 0.15f}});
}

// The star screen at the end of the sample lesson, played as its end-to-end script plays it;
// headless, as the window would pace the whole lesson in real time.
TEST(WindowArt, StarScreenShowsTrophiesOnRays) {
  WindowRun w("stars");
  const fs::path content = fs::path(PINYIN_BINARY_DIR) / "content";
  for (const char* f : {"sample.tesmo", "sampleVer.conf"}) fs::copy_file(content / f, w.work / "data" / f);
  std::ifstream lesson(fs::path(PINYIN_ASSETS_DIR).parent_path() / "tests/e2e/sample_lesson.script");
  std::string script, line;
  bool reached = false;
  while (!reached && std::getline(lesson, line)) {
    script += line + "\n";
    reached = line == "expect active xingxing/panel";
  }
  ASSERT_TRUE(reached) << "the sample lesson script no longer reaches the star screen";
  script += "screenshot " + w.file("stars.png") + "\n";
  ASSERT_EQ(w.run(script, true), 0) << w.log();

  expectArt(w, "stars.png",
            {{"the trophy", 0.26f, 0.20f, 0.30f, 0.30f, 0xFFB02E, 0.25f},
             {"the rays", 0.0f, 0.0f, 0.05f, 0.05f, 0x4A6AD0, 0.8f}});
}

}  // namespace
