// SVG pictures drawn sharp at any size, and bitmaps filtered when scaled.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "UiScene.h"
#include "engine/media/SvgImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/ZipArchive.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/Packages.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

// The fixtures are found through the assets folder: both paths start at its parent.
const std::filesystem::path kFixtures =
    std::filesystem::path(PINYIN_ASSETS_DIR).parent_path() / "tests/engine/render/fixtures";

// A file that can't be read fails the test here and yields an empty vector, so the caller goes on
// without touching an empty optional.
std::vector<uint8_t> fixture(const std::string& name) {
  auto bytes = files::readBytes(kFixtures / name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// The output pixel at column x, row y of the last frame.
Rgba frameAt(const SoftwareRenderer& r, float x, float y) {
  const PixelImage& f = r.frame();
  // Any point within a pixel's square reads that pixel: x 345.17 gives column 345. There is no
  // range check, so the point must lie inside the frame.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const uint8_t* d =
      f.rgba.data() + (static_cast<size_t>(iy) * static_cast<size_t>(f.width) + static_cast<size_t>(ix)) * 4;
  return {d[0], d[1], d[2], d[3]};
}

bool near(Rgba a, Rgba b, int tol) {
  for (size_t i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tol) return false;
  return true;
}

constexpr Rgba kBack{26, 26, 26, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

class Pictures : public WorldFixture {
 public:
  // An image showing sprite over ref (reference units) on a fresh canvas.
  Image* show(std::shared_ptr<Sprite> sprite, Rect ref) {
    // Each call makes a canvas of its own, so pictures shown one after the other do not share a
    // parent.
    SceneObject* canvas = world().createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* o = world().createObject("Picture", canvas);
    auto* image = o->addComponent<Image>();
    image->sprite = std::move(sprite);
    UiScene::place(*o, ref);
    return image;
  }
};

// two_tone.svg (24 x 16) drawn 20 times its size at (480, 320): its red block spans reference x
// 520..720 and its blue block 720..920, both from y 360 up to 600.
constexpr Rect kArt{480, 320, 480, 320};

// Pixels 1.5 output pixels either side of each edge of the blocks of two_tone.svg drawn over art
// (reference units), which a sharp picture shows in their pure colours; the failures, as text.
std::vector<std::string> blurredEdges(const SoftwareRenderer& r, Rect art = kArt) {
  const auto& v = r.viewport();
  // u is the length of one SVG unit in reference units, 480 / 24 = 20 for kArt. The edges below
  // are given in these units, so the same table serves any place and size with the picture's
  // aspect.
  float u = art.width / 24, midY = art.y + art.height / 2;
  struct Edge {
    const char* name;
    Vec2 at;      // a point on the edge, reference units
    Vec2 across;  // output-pixel direction from the first colour to the second
    Rgba before, after;
  } edges[] = {
      {"left", {art.x + 2 * u, midY}, {1, 0}, kBack, kRed},
      {"red|blue", {art.x + 12 * u, midY}, {1, 0}, kRed, kBlue},
      {"right", {art.x + 22 * u, midY}, {1, 0}, kBlue, kBack},
      {"top", {art.x + 7 * u, art.y + art.height - 2 * u}, {0, 1}, kBack, kRed},
  };
  std::vector<std::string> out;
  for (const Edge& e : edges) {
    // The conversion flips y. That is why the top edge has the direction (0, 1): down in the
    // output, from the background into the red block.
    Vec2 p = v.toPixels(e.at);
    // Stepping 1.5 pixels away skips the one pixel an edge may cut through. At 1280 wide the left
    // edge, x 520, falls at 346.67; the samples read columns 345 and 348, while 346 may hold a
    // blend.
    Rgba a = frameAt(r, p.x - e.across.x * 1.5f, p.y - e.across.y * 1.5f);
    Rgba b = frameAt(r, p.x + e.across.x * 1.5f, p.y + e.across.y * 1.5f);
    if (!near(a, e.before, 8) || !near(b, e.after, 8))
      out.push_back(std::string(e.name) + " at " + std::to_string(r.frame().width) + " wide");
  }
  return out;
}

TEST_F(Pictures, SvgSpriteIsSharpAtEverySizeItIsDrawnAt) {
  writeAsset("art/two_tone.svg", fixture("two_tone.svg"));
  auto sprite = world().resources().load<Sprite>("art/two_tone");
  // A texture that keeps its svg can be drawn again at any size; without it only the pixels of its
  // natural size are left.
  ASSERT_TRUE(sprite && sprite->texture && sprite->texture->svg);
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 24, 16})) << "natural size for layout";
  EXPECT_EQ(sprite->texture->width(), 24);
  EXPECT_EQ(sprite->name, "two_tone");
  show(sprite, kArt);

  // Used only before sprite->texture is replaced further down, as that gives up a reference to the
  // texture holding it.
  SvgImage& svg = *sprite->texture->svg;
  // The picture is 320 pixels wide in the first frame and 480 in the second, so each needs a
  // raster of its own.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    SoftwareRenderer r;
    r.render(world(), w, h);
    EXPECT_EQ(blurredEdges(r), std::vector<std::string>{});
  }
  EXPECT_EQ(svg.rasterCount(), 2) << "one raster per size";
  // A new renderer finds the raster ready, because the cache belongs to the SvgImage and not to
  // the renderer.
  SoftwareRenderer again;
  again.render(world(), 1920, 1080);
  again.render(world(), 1920, 1080);
  EXPECT_EQ(svg.rasterCount(), 2) << "a size drawn before is not rasterised again";

  // The same natural pixels stretched as a bitmap blur over many output pixels: the check above
  // tells the two apart.
  auto bitmap = std::make_shared<Texture>();
  // Only the 24 x 16 pixels are taken over, without the svg, so the renderer has to stretch them
  // 20 times.
  bitmap->image = sprite->texture->image;
  sprite->texture = bitmap;
  SoftwareRenderer blurred;
  blurred.render(world(), 1920, 1080);
  EXPECT_FALSE(blurredEdges(blurred).empty());
}

TEST_F(Pictures, SvgSpriteInTheWorldIsRasterisedAtItsScaledSize) {
  writeAsset("art/two_tone.svg", fixture("two_tone.svg"));
  auto sprite = world().resources().load<Sprite>("art/two_tone");
  ASSERT_TRUE(sprite && sprite->texture && sprite->texture->svg);
  SceneObject* cam = world().createObject("Main Camera");
  cam->transform().setLocalPosition({0, 0, -10});
  cam->addComponent<Camera>();  // 100 reference pixels per unit, centre (960, 540)
  SceneObject* o = world().createObject("Art");
  o->transform().setLocalScale({20, 20, 1});  // 24 x 16 pixels at 100 per unit: 480 x 320
  o->addComponent<SpriteRenderer>()->sprite = sprite;
  SoftwareRenderer r;
  r.render(world(), 1920, 1080);
  // The sprite is centred on (960, 540), so its 480 x 320 area starts at (960 - 240, 540 - 160) =
  // (720, 380).
  EXPECT_EQ(blurredEdges(r, {720, 380, 480, 320}), std::vector<std::string>{});
  // A count of one shows that no raster of another size was made on the way.
  EXPECT_EQ(sprite->texture->svg->rasterCount(), 1);
}

TEST_F(Pictures, SvgInAPackageIsASprite) {
  auto path = (data_.path() / "art.tesmo").string();
  {
    // The writer lives in its own block, so the archive is closed and the writer gone before the
    // package is opened.
    ZipWriter zip(path);
    std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pic", "components": [{"type": "Image", "sprite": "media/two_tone"}]}]}]})";
    ASSERT_TRUE(zip.add("art.scene.json", std::span(reinterpret_cast<const uint8_t*>(scene.data()), scene.size())));
    ASSERT_TRUE(zip.add("media/two_tone.svg", fixture("two_tone.svg")));
    ASSERT_TRUE(zip.close());
  }
  auto op = world().packages().openAsync(path);
  // One step is enough to finish the opening, and the scene asked for below appears with the next
  // one.
  step();
  ASSERT_TRUE(op->isDone() && op->error().empty()) << op->error();
  world().loadScene("art");
  step();
  SceneObject* pic = world().findPath("Canvas/Pic");
  ASSERT_NE(pic, nullptr);
  auto* image = pic->getComponent<Image>();
  ASSERT_TRUE(image && image->sprite && image->sprite->texture);
  // The scene names the picture without its extension, and the one from the package still arrives
  // as SVG, not only as pixels.
  EXPECT_TRUE(image->sprite->texture->svg);
  EXPECT_EQ(image->sprite->rect, (Rect{0, 0, 24, 16}));
}

TEST_F(Pictures, RasterCacheIsKeyedBySizeAndBounded) {
  auto svg = SvgImage::decode(fixture("two_tone.svg"), "two_tone.svg");
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->width(), 24);
  EXPECT_EQ(svg->height(), 16);
  EXPECT_EQ(svg->sizeForScale(20), (SvgImage::Size{480, 320}));
  // Scale 1000 would give 24000 x 16000. The width is cut to kMaxSide and the height follows as
  // two thirds of it, rounded.
  EXPECT_EQ(svg->sizeForScale(1000), (SvgImage::Size{SvgImage::kMaxSide, 2731})) << "capped, aspect kept";

  auto big = svg->rasterAt(480, 320);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width, 480);
  EXPECT_EQ(big->height, 320);
  // Compares pointers: the cached raster itself must come back, not an equal copy.
  EXPECT_EQ(svg->rasterAt(480, 320), big) << "same size, same raster";
  auto small = svg->rasterAt(48, 32);
  ASSERT_TRUE(small);
  EXPECT_NE(small, big);
  EXPECT_EQ(small->width, 48);
  EXPECT_EQ(svg->rasterAt(480, 320), big) << "an earlier size is still kept";
  EXPECT_EQ(svg->rasterCount(), 2);

  // Asks for kMaxRasters further sizes, 72 x 48, 96 x 64 and so on. None of them is 48 x 32, so
  // that one is pushed out.
  for (int i = 0; i < static_cast<int>(SvgImage::kMaxRasters); ++i) svg->rasterAt(72 + 24 * i, 48 + 16 * i);
  EXPECT_EQ(svg->cachedRasters(), SvgImage::kMaxRasters);
  // rasterCount grows with each raster made, while cachedRasters tells how many are held now. A
  // dropped size therefore shows as one more raster made when it is asked for again.
  int before = svg->rasterCount();
  EXPECT_NE(svg->rasterAt(48, 32), nullptr);
  EXPECT_EQ(svg->rasterCount(), before + 1) << "the least recently used size was dropped";
}

TEST_F(Pictures, BrokenSvgIsANullResourceWithOneLogLine) {
  // The size limit must hold however the size is stated: by width and height, in inches, by the
  // view box or by the extent of the shapes. The names double as file names, so the expected log
  // line can be built from them.
  const std::pair<const char*, std::string> cases[] = {
      {"nothing to draw", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)"},
      {"not svg", "PK\x03\x04 this is no picture"},
      {"empty", ""},
      {"sized by its shapes", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="90000" height="90000"/></svg>)"},
      {"too large",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"><rect width="9" height="9"/></svg>)"},
      {"too large in inches",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 90 90" width="500in" height="1in"/>)"},
      {"too large by its view box",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0,50000,50000"><rect width="9" height="9"/></svg>)"},
      {"cut short", R"(<svg xmlns="http://www.w3.org/2000/svg" wid)"},
  };
  for (const auto& [what, text] : cases) {
    writeAsset(std::string("bad/") + what + ".svg", text);
    // Cleared for each case, so that the two counts below concern this picture alone: one line in
    // total, and exactly this one.
    log_.clear();
    EXPECT_EQ(world().resources().load(std::string("bad/") + what), nullptr) << what;
    EXPECT_EQ(log_.lines().size(), 1u) << what;
    EXPECT_EQ(log_.count("svg: cannot decode bad/" + std::string(what) + ".svg"), 1u) << what;
  }
}

TEST_F(Pictures, UpscaledBitmapShowsIntermediateColoursAndOneToOneStaysExact) {
  // 2 x 1: red, blue, saved and loaded as a real PNG.
  PixelImage two{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  std::vector<uint8_t> png;
  ASSERT_TRUE(encodePng(two, png));
  writeAsset("art/ramp.png", png);
  auto sprite = world().resources().load<Sprite>("art/ramp");
  ASSERT_TRUE(sprite);
  show(sprite, {400, 400, 800, 400});
  SoftwareRenderer r;
  r.render(world(), 1920, 1080);
  // Texel centres land at x 600 and 1000: pure up to them, a ramp between.
  float y = r.viewport().toPixels({0, 600}).y;
  // Outside the outermost texel centres there is no neighbour to blend with, so the colour must be
  // exact, without a tolerance.
  EXPECT_EQ(frameAt(r, 420, y), kRed);
  EXPECT_EQ(frameAt(r, 1180, y), kBlue);
  std::set<int> reds;
  Rgba last = frameAt(r, 600, y);
  // Walks from one centre to the other: red may never rise and blue never fall, and what one loses
  // the other gains. The sum may miss 255 by 2 because each channel is rounded by itself.
  for (int x = 601; x < 1000; ++x) {
    Rgba p = frameAt(r, static_cast<float>(x), y);
    EXPECT_LE(p[0], last[0]) << x;
    EXPECT_GE(p[2], last[2]) << x;
    EXPECT_NEAR(p[0] + p[2], 255, 2) << x;
    reds.insert(p[0]);
    last = p;
  }
  // The ramp has 400 pixels for 256 possible values of red, so over 200 distinct ones are within
  // reach; unfiltered texels would give two.
  EXPECT_GT(reds.size(), 200u) << "a smooth ramp, not two blocks";

  // Drawn at its own size on whole pixels, every pixel is its texel (transparent ones leave the
  // background) or its texel blended by its alpha.
  PixelImage grid{
      3, 2, {10, 20, 30, 255, 200, 100, 50, 255, 0, 0, 0, 0, 1, 2, 3, 255, 90, 180, 250, 255, 255, 255, 255, 128}};
  auto texture = std::make_shared<Texture>();
  texture->image = grid;
  // At 1920 x 1080 the scale is 1, so three by two reference units are exactly three by two output
  // pixels.
  Image* exact = show(Sprite::fromTexture(texture), {100, 900, 3, 2});
  exact->color = {1, 1, 1, 1};
  r.render(world(), 1920, 1080);
  // The third texel has alpha 0 and leaves the background. The last is white at 128 / 255, about
  // half: 128 + 0.498 x 26 gives 141.
  const Rgba expected[2][3] = {{{10, 20, 30, 255}, {200, 100, 50, 255}, kBack},
                               {{1, 2, 3, 255}, {90, 180, 250, 255}, {141, 141, 141, 255}}};
  // The picture's top is at reference y 902, which is output row 1080 - 902 = 178, so the grid's
  // first row is read there and the second one below it.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(frameAt(r, 100.0f + col, 1080 - 902.0f + row), expected[row][col]) << row << "," << col;
}

}  // namespace
}  // namespace engine::test
