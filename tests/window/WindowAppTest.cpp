// The app in a real window (under the test command's virtual display): it reaches the welcome
// scene and the map, and the frames it shows hold the labels a child reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;

engine::PixelImage load(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  EXPECT_TRUE(bytes) << file;
  auto img = bytes ? engine::decodeImage(*bytes) : std::nullopt;
  EXPECT_TRUE(img) << file;
  return img ? *img : engine::PixelImage{};
}

// Pixels in the box (fractions of the frame) darker than the given luminance.
int darkPixels(const engine::PixelImage& img, float x0, float y0, float x1, float y1, int below = 90) {
  int n = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
    for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if ((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000 < below) ++n;
    }
  return n;
}

int distinctColours(const engine::PixelImage& img) {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i < img.rgba.size() && seen.size() < 64; i += 4 * 97) {
    uint32_t c = img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16;
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
  }
  return static_cast<int>(seen.size());
}

TEST(WindowApp, ReachesWelcomeAndTheMapWithReadableLabels) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs the suite under xvfb-run)";
  fs::path work = fs::temp_directory_path() / ("pinyin-window-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  std::ofstream(work / "run.script") << "wait 1\n"
                                        "expect scene Welcome\n"
                                        "screenshot "
                                     << (work / "welcome.png").string()
                                     << "\n"
                                        "load pinyin_map \"\" true \"\"\n"
                                        "wait 3.5\n"
                                        "expect scene pinyin_map\n"
                                        "screenshot "
                                     << (work / "map.png").string() << "\n";
  std::string cmd = std::string(PINYIN_BINARY_DIR) + "/app/pinyin --data " + (work / "data").string() +
                    " --script " + (work / "run.script").string() + " > " + (work / "log.txt").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << engine::files::readText(work / "log.txt");
  EXPECT_EQ(engine::files::readText(work / "log.txt").find("running headless"), std::string::npos);

  for (const char* shot : {"welcome.png", "map.png"}) {
    auto img = load(work / shot);
    ASSERT_GT(img.width, 0);
    EXPECT_GE(distinctColours(img), 4) << shot << " looks blank";
  }
  // Text pixels where the labels are: the map's first lesson button ("a") in the upper left of
  // the grid, and the map title at the top centre.
  auto map = load(work / "map.png");
  EXPECT_GT(darkPixels(map, 0.07f, 0.22f, 0.18f, 0.42f), 50) << "no label on the first lesson button";
  EXPECT_GT(darkPixels(map, 0.40f, 0.04f, 0.60f, 0.16f), 50) << "no map title";
  EXPECT_LT(darkPixels(map, 0.005f, 0.2f, 0.06f, 0.8f), 10);  // empty ground left of the grid
  fs::remove_all(work);
}

}  // namespace
