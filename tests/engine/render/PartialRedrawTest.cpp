// Redrawing only what changed, and skipping what an opaque picture hides, give the same pixels
// as drawing every frame whole.
#include <gtest/gtest.h>

#include <functional>

#include "UiScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {
namespace {

// A w x h picture with a colour ramp; alpha 255 everywhere when opaque, else a ramp with
// transparent and translucent texels.
std::shared_ptr<Sprite> picture(int w, int h, bool opaque) {
  auto texture = std::make_shared<Texture>();
  texture->image.width = w;
  texture->image.height = h;
  // Four bytes for each pixel, multiplied as size_t so that the product is not formed in int.
  texture->image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows follow one another without padding: in a picture 13 wide, x = 2, y = 1 starts at byte
      // (1 * 13 + 2) * 4 = 60.
      uint8_t* p = texture->image.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4;
      // As x stays below w the value stays below 240 and fits a byte: for w = 13 the last column
      // gets 40 + 2400 / 13 = 224.
      p[0] = static_cast<uint8_t>(40 + 200 * x / w);
      p[1] = static_cast<uint8_t>(220 - 180 * y / h);
      // Neighbouring columns differ by 37 before the wrap, so a picture drawn one texel off gives
      // clearly other colours.
      p[2] = static_cast<uint8_t>((x * 37 + y * 11) % 256);
      // In the picture that is not opaque every third diagonal is fully transparent, and the rest
      // runs from 90 to below 250, so no texel there reaches 255.
      p[3] = opaque ? 255 : static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 90 + 160 * x / w);
    }
  return Sprite::fromTexture(texture);
}

// White leaves the sprite's own colours as they are; callers that want a tint overwrite color on
// the returned image.
Image* pictureItem(UiScene& s, SceneObject& parent, const std::string& name, Rect r, std::shared_ptr<Sprite> sprite) {
  Image* img = s.panel(parent, name, r, {1, 1, 1, 1});
  img->sprite = std::move(sprite);
  return img;
}

// x1 and y1 count as exclusive, so a box from 10 to 30 by 0 to 20 adds 400. Boxes that overlap are
// counted twice, and an empty list gives 0.
long long area(const std::vector<raster::Box>& boxes) {
  long long a = 0;
  for (const raster::Box& b : boxes) a += static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
  return a;
}

}  // namespace

// Two renderers follow the same scene: one keeps its frame and repairs it, the other repaints
// everything. Since the repaired frame carries over from step to step, a stale pixel left by one
// step can still show up in a later comparison.
TEST(PartialRedraw, EveryFrameOfAChangingSequenceEqualsAWholeRepaint) {
  // 480 x 270 has the shape of the 1920 x 1080 reference canvas; 400 x 300 does not, so bars
  // remain there.
  for (auto [width, height] : {std::pair{480, 270}, std::pair{400, 300}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    UiScene s;
    Canvas* canvas = s.canvas("canvas");
    SceneObject& root = canvas->object();
    Image* back = s.panel(root, "back", {0, 0, 1920, 1080}, {0.9f, 0.85f, 0.7f, 1});
    Image* card = s.panel(root, "card", {200, 150, 600, 400}, {0.2f, 0.5f, 0.8f, 0.8f});
    // The fractions keep the edges off the pixel grid: at 480 x 270 a reference unit is a quarter
    // pixel, and 333.3 lands at 83.325.
    Image* stone = pictureItem(s, root, "stone", {333.3f, 222.7f, 301.1f, 257.9f}, picture(13, 11, false));
    Image* tile = pictureItem(s, root, "tile", {1300.5f, 700.25f, 400, 300}, picture(9, 7, true));
    Text* label = s.label(root, "label", {900, 100, 700, 200}, "ba", {0.1f, 0.1f, 0.1f, 1});
    Image* badge = s.panel(root, "badge", {1600, 900, 200, 120}, {1, 0.3f, 0.3f, 1});
    Canvas* top = s.canvas("top", 5);
    // Lies over the card but on a canvas with a higher sorting order, so repairing the card has to
    // blend this translucent panel over it again.
    Image* cover = s.panel(top->object(), "cover", {250, 250, 300, 200}, {0, 0, 0, 0.4f});
    badge->object().setActive(false);
    uint64_t toast = 0;
    auto overlay = [&](SoftwareRenderer& r) {
      if (toast) r.fillPanel({700, 500, 500, 120}, {0.3f, 0.3f, 0.3f, 0.9f}, 20);
    };

    SoftwareRenderer partial;
    SoftwareRenderer::Options wholeOptions;
    // With both shortcuts off this renderer supplies the expected pixels.
    wholeOptions.partialRedraw = false;
    wholeOptions.skipHidden = false;
    SoftwareRenderer whole(wholeOptions);
    // The state function lets the partial renderer answer null when nothing changed. The other one
    // needs none, because it is only asked for full renders.
    partial.addOverlay(overlay, [&] { return toast; });
    whole.addOverlay(overlay);

    struct Step {
      const char* name;
      std::function<void()> change;
      bool part;  // only part of the frame is drawn again
    } steps[] = {
        {"first frame", [] {}, false},
        {"a panel's colour",
         [&] {
           card->color = {0.8f, 0.2f, 0.4f, 0.6f};
         },
         true},
        {"a picture moves between pixels, over others",
         [&] {
           // Two places need repair: where the picture was, now showing what lies below, and where
           // it is now. They overlap, as it moves from 333.3 to 512.6 and is 301.1 wide.
           stone->object().transform().setAnchoredPosition({512.6f, 301.3f});
         },
         true},
        {"a tint",
         [&] {
           tile->color = {1, 0.5f, 0.5f, 0.7f};
         },
         true},
        {"a longer text", [&] { label->text = "bababa ba"; }, true},
        {"two far apart",
         [&] {
           card->color = {0.1f, 0.9f, 0.4f, 1};
           tile->color = {1, 1, 1, 1};
         },
         true},
        {"shown", [&] { badge->object().setActive(true); }, true},
        {"hidden", [&] { stone->object().setActive(false); }, true},
        {"added",
         [&] {
           pictureItem(s, root, "new", {1000.4f, 300.6f, 150, 150}, picture(5, 5, false));
         },
         true},
        {"a graphic disabled under a top canvas", [&] { cover->setEnabled(false); }, true},
        {"the overlay's state", [&] { toast = 1; }, false},
        {"the background",
         [&] {
           // This panel fills the reference canvas, so no saving is expected: the redrawn area
           // must not be smaller than the output.
           back->color = {0.5f, 0.6f, 0.7f, 1};
         },
         false},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.change();
      s.world.step(1.0f / 64);
      const PixelImage* drawn = partial.renderIfChanged(s.world, width, height);
      ASSERT_NE(drawn, nullptr);
      const PixelImage& expected = whole.render(s.world, width, height);
      ASSERT_EQ(drawn->width, expected.width);
      ASSERT_EQ(drawn->height, expected.height);
      size_t differing = 0;
      // Counts differing bytes, not pixels. The sizes are asserted equal first, since the index
      // runs over both buffers.
      for (size_t i = 0; i < expected.rgba.size(); ++i) differing += drawn->rgba[i] != expected.rgba[i];
      EXPECT_EQ(differing, 0u);
      // Must be read before the next check, so that it speaks of the frame just compared.
      EXPECT_EQ(area(partial.redrawn()) < static_cast<long long>(width) * height, step.part);
      EXPECT_EQ(partial.renderIfChanged(s.world, width, height), nullptr);
    }
  }
}

// The first render leaves a frame without the picture, then the picture is shown and the panel
// below it recoloured. If the renderer skipped clearing or drawing where the picture does not
// really hide everything, old pixels would remain and differ from the second renderer's.
TEST(PartialRedraw, NothingUnderAnOpaqueFullScreenPictureShowsThrough) {
  struct Case {
    const char* name;
    int width, height;  // 4:3 leaves letterbox bars the picture does not cover
    bool opaque;
    Color tint;
  } cases[] = {
      {"opaque, whole output", 640, 360, true, {1, 1, 1, 1}},
      {"opaque and tinted", 640, 360, true, {0.6f, 0.9f, 0.5f, 1}},
      {"letterboxed", 480, 360, true, {1, 1, 1, 1}},
      {"with transparent texels", 640, 360, false, {1, 1, 1, 1}},
      {"translucent tint", 640, 360, true, {1, 1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene s;
    Canvas* canvas = s.canvas("canvas");
    SceneObject& root = canvas->object();
    Image* under = s.panel(root, "under", {100, 100, 1700, 900}, {1, 0, 1, 1});
    Image* screen = pictureItem(s, root, "screen", {0, 0, 1920, 1080}, picture(64, 36, c.opaque));
    screen->color = c.tint;
    Image* bar = s.panel(root, "bar", {300, 100, 1320, 60}, {0.2f, 0.8f, 0.3f, 1});
    bar->imageType = Image::Filled;
    // Only 40 percent of the bar is filled, so the rest of its rectangle must show the picture
    // beneath it.
    bar->fillAmount = 0.4f;
    screen->object().setActive(false);
    s.world.step(1.0f / 64);
    SoftwareRenderer culling;
    culling.render(s.world, c.width, c.height);  // other pixels in the frame before
    screen->object().setActive(true);
    // Cyan in place of the magenta of the frame before, so leftovers can be told from freshly
    // drawn pixels.
    under->color = {0, 1, 1, 1};
    s.world.step(1.0f / 64);
    SoftwareRenderer::Options o;
    o.skipHidden = false;
    SoftwareRenderer cleared(o);
    const PixelImage& got = culling.render(s.world, c.width, c.height);
    const PixelImage& expected = cleared.render(s.world, c.width, c.height);
    ASSERT_EQ(got.rgba.size(), expected.rgba.size());
    EXPECT_TRUE(got.rgba == expected.rgba);
  }
}

// A UI picture moving over world renderers (a backdrop sprite in front of the camera): the
// frame equals a whole repaint, not the camera's background where the picture was.
TEST(PartialRedraw, AMovingPictureOverWorldRenderersShowsTheWorldBehindIt) {
  UiScene s;
  s.world.createObject("Main Camera")->addComponent<Camera>()->background = {0.1f, 0.1f, 0.1f, 1};
  auto* sky = s.world.createObject("sky")->addComponent<SpriteRenderer>();
  sky->sprite = Sprite::fromTexture([] {
    auto t = std::make_shared<Texture>();
    t->image.width = t->image.height = 4;
    // Every byte is 200, alpha included, so the sky is translucent and the camera's background has
    // a part in the expected pixels too.
    t->image.rgba.assign(64, 200);
    return t;
  }());
  sky->transform().setLocalScale({1000, 1000, 1});  // 4 px at 100 a unit: 40 units across
  Canvas* canvas = s.canvas("canvas");
  Image* mascot = pictureItem(s, canvas->object(), "mascot", {100, 100, 300, 300}, picture(9, 9, false));
  SoftwareRenderer partial;
  SoftwareRenderer::Options wholeOptions;
  wholeOptions.partialRedraw = false;
  SoftwareRenderer whole(wholeOptions);
  // The first position is where the picture already stands and draws as the first frame. Each
  // later one moves it 30 units, which is 7.5 pixels at this size.
  for (float y : {100.0f, 130.0f, 160.0f}) {
    mascot->object().transform().setAnchoredPosition({100, y});
    s.world.step(1.0f / 64);
    const PixelImage* drawn = partial.renderIfChanged(s.world, 480, 270);
    ASSERT_NE(drawn, nullptr);
    const PixelImage& expected = whole.render(s.world, 480, 270);
    size_t differing = 0;
    for (size_t i = 0; i < expected.rgba.size(); ++i) differing += drawn->rgba[i] != expected.rgba[i];
    EXPECT_EQ(differing, 0u) << y << " area " << area(partial.redrawn());
    EXPECT_EQ(partial.renderIfChanged(s.world, 480, 270), nullptr) << y;
  }
}

}  // namespace engine::test
