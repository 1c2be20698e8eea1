// The app in a real window (under the test command's virtual display): it reaches the welcome
// scene and the map, and the frames it shows hold the labels a child reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/backend/RendererChoice.h"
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

std::string lines(std::initializer_list<std::string> list) {
  std::string out;
  for (const auto& l : list) out += l + "\n";
  return out;
}

// A folder for one run of the app in the window, removed afterwards.
struct WindowRun {
  fs::path work;
  explicit WindowRun(const std::string& name)
      : work(fs::temp_directory_path() / ("pinyin-window-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(work);
    fs::create_directories(work);
  }
  ~WindowRun() { fs::remove_all(work); }
  std::string file(const char* name) const { return (work / name).string(); }
  std::string log() const { return engine::files::readText(work / "log.txt"); }
  // Runs the app on a script, with env's variables (NAME=value ...) when given; the exit status.
  int run(const std::string& script, const std::string& env = "") const {
    std::ofstream(work / "run.script") << script;
    std::string cmd = (env.empty() ? "" : env + " ") + std::string(PINYIN_BINARY_DIR) + "/app/pinyin --data " +
                      file("data") + " --script " + file("run.script") + " > " + file("log.txt") + " 2>&1";
    return std::system(cmd.c_str());
  }
};

TEST(WindowApp, ReachesWelcomeAndTheMapWithReadableLabels) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs the suite under xvfb-run)";
  WindowRun w("map");
  int rc = w.run(
      lines({"wait 1", "expect scene Welcome", "screenshot " + w.file("welcome.png"), "load pinyin_map \"\" true \"\"",
             "wait 3.5", "expect scene pinyin_map", "screenshot " + w.file("map.png")}));
  ASSERT_EQ(rc, 0) << w.log();
  EXPECT_EQ(w.log().find("running headless"), std::string::npos);
  if (!std::getenv("PINYIN_RENDERER") && !engine::hasRenderNode()) {
    EXPECT_NE(w.log().find("renderer: software (no GPU render node)"), std::string::npos) << w.log();
  }

  for (const char* shot : {"welcome.png", "map.png"}) {
    auto img = load(w.work / shot);
    ASSERT_GT(img.width, 0);
    EXPECT_GE(distinctColours(img), 4) << shot << " looks blank";
  }
  // Text pixels where the labels are: the map's first lesson button ("a") in the upper left of
  // the grid, and the map title at the top centre.
  auto map = load(w.work / "map.png");
  EXPECT_GT(darkPixels(map, 0.07f, 0.22f, 0.18f, 0.42f), 50) << "no label on the first lesson button";
  EXPECT_GT(darkPixels(map, 0.40f, 0.04f, 0.60f, 0.16f), 50) << "no map title";
  EXPECT_LT(darkPixels(map, 0.005f, 0.2f, 0.06f, 0.8f), 10);  // empty ground left of the grid
}

// Pixels in the box (fractions of the frame) within a small distance of the colour.
int pixelsOfColour(const engine::PixelImage& img, float x0, float y0, float x1, float y1, uint32_t rgb) {
  int n = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
    for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      int d = std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xFF)) + std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xFF)) +
              std::abs(p[2] - static_cast<int>(rgb & 0xFF));
      if (d < 24) ++n;
    }
  return n;
}

// Escape opens the exit dialog in the middle of the window; its buttons are clicked with the
// mouse through the window's event queue: "继续学习" closes it, "退出" ends the app.
TEST(WindowApp, ExitDialogIsInTheWindowAndItsButtonsClick) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs the suite under xvfb-run)";
  WindowRun w("exit");
  const std::string panel = "GLOBAL_DATA/outApp/Panel";
  int rc = w.run(lines(
      {"wait 1", "expect scene Welcome", "key back", "wait 0.5", "expect active " + panel,
       "screenshot " + w.file("exit.png"), "click " + panel + "/box/close", "wait 0.2", "expect inactive " + panel,
       "wait 2.5",  // past the double-back time, so this Escape only opens the dialog
       "key back", "wait 0.5", "expect active " + panel, "click " + panel + "/box/goOut", "wait 0.2", "expect quit"}));
  ASSERT_EQ(rc, 0) << w.log();
  EXPECT_EQ(w.log().find("running headless"), std::string::npos);

  // The dialog's box is centred; its green button left of the middle, its orange one right of it,
  // both with their white labels.
  auto shot = load(w.work / "exit.png");
  ASSERT_GT(shot.width, 0);
  struct Part {
    const char* name;
    float x0, y0, x1, y1;
    uint32_t rgb;
    int atLeast;
  };
  const float area = static_cast<float>(shot.width) * static_cast<float>(shot.height);
  for (const Part& p : {Part{"box", 0.28f, 0.26f, 0.72f, 0.34f, 0xFFF4D6, 0},
                        Part{"continue button", 0.32f, 0.57f, 0.47f, 0.65f, 0x7ED321, 0},
                        Part{"quit button", 0.53f, 0.57f, 0.68f, 0.65f, 0xF76B1C, 0},
                        Part{"continue label", 0.32f, 0.57f, 0.47f, 0.65f, 0xFFFFFF, 1},
                        Part{"quit label", 0.53f, 0.57f, 0.68f, 0.65f, 0xFFFFFF, 1}}) {
    int n = pixelsOfColour(shot, p.x0, p.y0, p.x1, p.y1, p.rgb);
    float boxArea = (p.x1 - p.x0) * (p.y1 - p.y0) * area;
    if (p.atLeast == 0)
      EXPECT_GT(n, static_cast<int>(boxArea * 0.5f)) << p.name;
    else
      EXPECT_GT(n, 30) << p.name;
  }
  EXPECT_EQ(pixelsOfColour(shot, 0.0f, 0.0f, 0.2f, 0.2f, 0xFFF4D6), 0) << "the box reaches the corner";
}

// Asked for the GPU renderer, the window draws through the SDL renderer SDL gives (Mesa's
// llvmpipe under the virtual display) and the app runs and quits cleanly, leak checks included.
TEST(WindowApp, DrawsThroughTheSdlRendererWhenAsked) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs the suite under xvfb-run)";
  WindowRun w("gpu");
  const std::string panel = "GLOBAL_DATA/outApp/Panel";
  int rc = w.run(lines({"wait 1", "expect scene Welcome", "load pinyin_map \"\" true \"\"", "wait 2",
                        "expect scene pinyin_map", "key back", "wait 0.5", "expect active " + panel,
                        "click " + panel + "/box/goOut", "wait 0.2", "expect quit"}),
                 "PINYIN_RENDERER=gpu");
  ASSERT_EQ(rc, 0) << w.log();
  const std::string log = w.log();
  if (log.find("renderer: software (no accelerated SDL renderer") != std::string::npos)
    GTEST_SKIP() << "SDL has no accelerated renderer here";
  EXPECT_NE(log.find("renderer: gpu, SDL renderer "), std::string::npos) << log;
}

}  // namespace
