// Every picture in assets/art, and every picture the manifest names, rasterises through the
// engine's SVG loader into a picture with ink in it (an unsupported gradient or filter would
// leave it blank), and every lesson stone of the map has its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/media/SvgImage.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(PINYIN_ASSETS_DIR) / "art";

// Share of the raster's pixels that are at least half opaque.
float inkedShare(const engine::PixelImage& img) {
  int n = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] >= 128;
  return static_cast<float>(n) / static_cast<float>(img.width * img.height);
}

TEST(ArtPictures, EveryPictureRasterisesWithInk) {
  int pictures = 0;
  for (auto& e : fs::recursive_directory_iterator(kArt)) {
    if (e.path().extension() != ".svg") continue;
    ++pictures;
    auto bytes = engine::files::readBytes(e.path());
    ASSERT_TRUE(bytes) << e.path();
    auto svg = engine::SvgImage::decode(*bytes, e.path().string());
    ASSERT_TRUE(svg) << e.path();
    auto raster = svg->rasterAt(96, 96);
    ASSERT_TRUE(raster && raster->valid()) << e.path();
    EXPECT_GT(inkedShare(*raster), 0.1f) << e.path() << " rasterises nearly blank";
  }
  EXPECT_GT(pictures, 100);
}

TEST(ArtPictures, ManifestPicturesExistAndEveryMapLessonHasItsStone) {
  auto manifest = nlohmann::json::parse(engine::files::readText(kArt / "manifest.json"));
  for (auto& [name, entry] : manifest["pictures"].items())
    EXPECT_TRUE(fs::is_regular_file(kArt / entry["file"].get<std::string>())) << name;
  for (auto& [letter, entry] : manifest["letters"].items())
    EXPECT_TRUE(fs::is_regular_file(kArt / (entry["picture"].get<std::string>().substr(4) + ".svg"))) << letter;

  // The map's lesson stones name their pictures as built-in resources under art/.
  auto map = nlohmann::json::parse(engine::files::readText(fs::path(PINYIN_ASSETS_DIR) / "scenes/pinyin_map.json"));
  std::set<std::string> stones;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "mapBtnClick")
        for (auto& img : o["components"])
          if (img.value("type", "") == "Image") stones.insert(img.value("sprite", ""));
    for (auto& ch : o.value("children", nlohmann::json::array())) walk(ch);
  };
  for (auto& o : map["objects"]) walk(o);
  EXPECT_EQ(stones.size(), 63u);
  for (const auto& s : stones) {
    ASSERT_TRUE(s.starts_with("art/")) << s;
    EXPECT_TRUE(fs::is_regular_file(kArt / (s.substr(4) + ".svg"))) << s;
  }
}

}  // namespace
