// pinyin-sheet run for real on lesson 12l: the lesson played through with the reference server,
// a picture of each step its play-through names, and one tile for each on the sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/TempFolder.h"
#include "tools/sheet/ContactSheet.h"

namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

// Errors are merged into the returned text so a failed assertion can print them. When popen fails,
// status is left untouched, so the caller must start it at a non-zero value.
std::string runSheet(const std::string& args, int& status) {
  std::string cmd = "'" + (fs::path(PINYIN_BINARY_DIR) / "tools" / "pinyin-sheet").string() + "' " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  status = pclose(p);
  return out;
}

// The steps the generated play-through walks: its "# NAME (KIND)" lines.
std::vector<std::string> scriptSteps(const fs::path& script) {
  // A line "# intro (TAP)" yields "intro": the name starts at index 2 and ends at the first " (",
  // so its length is that position minus 2.
  std::vector<std::string> names;
  std::ifstream in(script);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("# ") && line.ends_with(")") && line.find(" (") != std::string::npos)
      names.push_back(line.substr(2, line.find(" (") - 2));
  return names;
}

// Takes the first word of each line of steps.txt, in file order; a line without a space is kept
// whole, because find then returns npos.
std::vector<std::string> pictureList(const fs::path& dir) {
  std::vector<std::string> names;
  std::ifstream in(dir / "steps.txt");
  for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find(' ')));
  return names;
}

// Compares red, green and blue with the box's first pixel and ignores alpha. The box excludes x1
// and y1, and it must be non-empty and inside the image, since that first pixel is read before any
// loop check.
bool plain(const engine::PixelImage& image, engine::raster::Box box) {
  const uint8_t* first = &image.rgba[(static_cast<size_t>(box.y0) * image.width + box.x0) * 4];
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      for (int k = 0; k < 3; ++k)
        if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + k] != first[k]) return false;
  return true;
}

// A file that can't be read or decoded gives a default PixelImage, so callers check validity or
// size before touching pixels.
engine::PixelImage load(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  auto image = bytes ? engine::decodeImage(*bytes) : std::nullopt;
  return image ? *image : engine::PixelImage{};
}

TEST(Sheet, Lesson12lHasOneTileOfSomethingForEachStep) {
  if (!fs::exists(fs::path(PINYIN_BINARY_DIR) / "tools" / "pinyin-sheet"))
    GTEST_SKIP() << "this build has no pinyin-sheet (it comes with the reference server)";
  auto lesson = nlohmann::json::parse(engine::files::readText(fs::path(PINYIN_ASSETS_DIR) / "lessons" / "12l.json"));
  std::vector<std::string> steps = scriptSteps(fs::path(PINYIN_BINARY_DIR) / "lesson-files" / "e2e" / "12l.1.steps");
  // Checks the parsed script against the lesson itself, so a step line the parser missed can't
  // quietly shorten the list used below.
  ASSERT_EQ(steps.size(), lesson["steps"].size());

  TempFolder tmp;
  int status = -1;
  std::string out = runSheet("12l '" + (tmp / "12l.png").string() + "'", status);
  ASSERT_EQ(status, 0) << out;
  // The pictures are looked for in a folder named like the sheet without its extension; the
  // comparison covers order as well as names.
  EXPECT_EQ(pictureList(tmp / "12l"), steps) << out;
  for (const std::string& step : steps) {
    engine::PixelImage picture = load(tmp / "12l" / (step + ".png"));
    // This has to stop the test: plain would index into an empty pixel buffer.
    ASSERT_TRUE(picture.valid()) << step;
    EXPECT_FALSE(plain(picture, {0, 0, picture.width, picture.height})) << step << " is one plain colour";
  }
  const int n = static_cast<int>(steps.size());
  engine::PixelImage sheet = load(tmp / "12l.png");
  // Both sizes are asserted before the tiles are read, because tileBox gives coordinates for a
  // sheet of exactly these dimensions.
  ASSERT_EQ(sheet.width, pinyin::sheet::sheetWidth(n));
  ASSERT_EQ(sheet.height, pinyin::sheet::sheetHeight(n));
  for (int i = 0; i < n; ++i) EXPECT_FALSE(plain(sheet, pinyin::sheet::tileBox(i))) << "tile of " << steps[i];
}

}  // namespace
