// A frame is drawn again only when something it shows has changed.
#include <gtest/gtest.h>

#include <functional>

#include "UiScene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

// The rows below run in order on one scene and one renderer, and each change stays in place for
// the rows after it. Whether a row should draw therefore depends on the row before: "same colour
// set again" expects no drawing only because "colour" has already made the panel blue. Inserting
// or reordering rows can change what a later one should expect.
TEST(FrameChange, OnlyAChangeOfWhatIsShownDrawsAgain) {
  UiScene s;
  Canvas* canvas = s.canvas("canvas");
  Image* panel = s.panel(canvas->object(), "panel", {100, 100, 400, 300}, {1, 0, 0, 1});
  Text* label = s.label(canvas->object(), "label", {600, 100, 600, 200}, "ba", {0, 0, 0, 1});
  Image* hidden = s.panel(canvas->object(), "hidden", {900, 600, 200, 200}, {0, 1, 0, 1});
  // Switched off before the first step, so that the row "shown" has an object to bring into view.
  hidden->object().setActive(false);
  auto texture = std::make_shared<Texture>();
  texture->image.width = texture->image.height = 4;
  // 4 x 4 pixels of four bytes each make 64; a buffer of another length would not fit the width
  // and height set above.
  texture->image.rgba.assign(64, 255);
  auto sprite = Sprite::fromTexture(texture);
  s.world.step(1.0f / 64);
  SoftwareRenderer r;

  struct Case {
    const char* name;
    std::function<void()> change;  // null: nothing changes
    bool drawn;
  } cases[] = {
      {"first frame", nullptr, true},
      {"nothing changed", nullptr, false},
      {"nothing changed again", nullptr, false},
      {"colour",
       [&] {
         panel->color = {0, 0, 1, 1};
       },
       true},
      {"same colour set again",
       [&] {
         // The value is equal to the one already there, so a mere write must not count as a
         // change.
         panel->color = {0, 0, 1, 1};
       },
       false},
      {"moved",
       [&] {
         panel->object().transform().setAnchoredPosition({120, 100});
       },
       true},
      {"text", [&] { label->text = "bo"; }, true},
      {"font size", [&] { label->fontSize = 61; }, true},
      {"sprite", [&] { panel->sprite = sprite; }, true},
      {"fill",
       [&] {
         panel->imageType = Image::Filled;
         // Both fields are set before a single check, so this row shows that the pair draws again,
         // not which of the two causes it.
         panel->fillAmount = 0.5f;
       },
       true},
      {"shown", [&] { hidden->object().setActive(true); }, true},
      {"disabled", [&] { label->setEnabled(false); }, true},
      {"camera-less background stays", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.change) c.change();
    s.world.step(1.0f / 64);
    // A null result means that nothing was drawn. The change comes before the step and the check
    // after it, so the renderer sees the world as the step left it.
    EXPECT_EQ(r.renderIfChanged(s.world, 320, 180) != nullptr, c.drawn);
  }
  // A new size draws; the frame kept is the one last drawn.
  EXPECT_NE(r.renderIfChanged(s.world, 640, 360), nullptr);
  // The width is that of the frame just drawn, and the null result on the next line must not be
  // taken for an empty frame.
  EXPECT_EQ(r.frame().width, 640);
  EXPECT_EQ(r.renderIfChanged(s.world, 640, 360), nullptr);
  // A full render always draws and the next check draws again.
  r.render(s.world, 640, 360);
  // Neither world nor size has changed since the null result above, so the full render in between
  // is the only reason to draw here.
  EXPECT_NE(r.renderIfChanged(s.world, 640, 360), nullptr);
}

// World renderers, the camera and render textures count too: a frame waiting for the child
// (a sprite, a traced line, a paused video) is not drawn again, and each change of them is.
TEST(FrameChange, WorldRenderersCameraAndRenderTexturesDrawAgainOnlyWhenChanged) {
  UiScene s;
  SceneObject* cam = s.world.createObject("Main Camera");
  cam->addComponent<Camera>();
  auto* line = s.world.createObject("line")->addComponent<LineRenderer>();
  // The count comes first: with two positions the indices are 0 and 1, and the next line sets
  // index 1.
  line->setPositionCount(2);
  line->setPosition(1, {2, 0, 0});
  auto* ball = s.world.createObject("ball")->addComponent<SpriteRenderer>();
  auto picture = std::make_shared<Texture>();
  picture->image.width = picture->image.height = 4;
  picture->image.rgba.assign(64, 255);
  ball->sprite = Sprite::fromTexture(picture);
  Canvas* canvas = s.canvas("canvas");
  Image* screen = s.panel(canvas->object(), "video", {0, 0, 500, 500}, {1, 1, 1, 1});
  auto painting = RenderTexture::create(8, 8);
  // The panel shows the painting through this sprite, so later rows can alter the screen by
  // touching only the painting's pixels, with no field of the panel changed.
  screen->sprite = painting->sprite();
  auto brush = Material::brush();
  brush->setVector("_LastUV", {0.2f, 0.2f, 0, 0});
  brush->setVector("_UV", {0.8f, 0.8f, 0, 0});
  s.world.step(1.0f / 64);
  SoftwareRenderer r;

  struct Case {
    const char* name;
    std::function<void()> change;  // null: nothing changes
    bool drawn;
  } cases[] = {
      {"first frame", nullptr, true},
      {"nothing changed", nullptr, false},
      {"nothing changed again", nullptr, false},
      {"line point",
       [&] {
         line->setPosition(1, {2, 1, 0});
       },
       true},
      {"line point set again",
       [&] {
         line->setPosition(1, {2, 1, 0});
       },
       false},
      {"line reveal", [&] { line->setReveal(0.5f); }, true},
      {"line colour",
       [&] {
         line->setColors({1, 0, 0, 1}, {1, 0, 0, 1});
       },
       true},
      {"line width", [&] { line->setWidth(0.3f, 0.3f); }, true},
      {"line object moved",
       [&] {
         // Only z changes, and that is expected to count as well.
         line->transform().setLocalPosition({0, 0, 1});
       },
       true},
      {"sprite moved",
       [&] {
         ball->transform().setLocalPosition({1, 0, 0});
       },
       true},
      {"sprite turned",
       [&] {
         ball->transform().setLocalEulerAngles({0, 0, 30});
       },
       true},
      {"sprite colour",
       [&] {
         ball->color = {0, 1, 0, 1};
       },
       true},
      {"sprite flipped", [&] { ball->flipX = true; }, true},
      {"sprite picture",
       [&] {
         // The texture is the same one as before; what differs is the sprite object and the {0, 0}
         // it is made with, so comparing texels alone would miss this row.
         ball->sprite = Sprite::fromTexture(picture, {0, 0});
       },
       true},
      {"sorting order", [&] { ball->sortingOrder = 3; }, true},
      {"sprite hidden", [&] { ball->object().setActive(false); }, true},
      {"still hidden", nullptr, false},
      {"camera moved",
       [&] {
         cam->transform().setLocalPosition({1, 0, -10});
       },
       true},
      {"camera zoomed", [&] { cam->getComponent<Camera>()->orthographicSize = 3; }, true},
      {"painted", [&] { blit(painting.get(), *painting, *brush); }, true},
      {"painting unchanged", nullptr, false},
      {"cleared",
       [&] {
         painting->clear({0, 0, 1, 1});
       },
       true},
      {"video frame swapped in",
       [&] {
         // The new buffer has the size of the old one, which keeps it in line with the painting's
         // width and height. After the swap the old pixels belong to next and are freed when the
         // lambda returns. Neither blit nor clear is called, so the change has to be noticed
         // without their help.
         std::vector<uint8_t> next(painting->image.rgba.size(), 128);
         std::swap(next, painting->image.rgba);
       },
       true},
      {"video paused", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.change) c.change();
    s.world.step(1.0f / 64);
    EXPECT_EQ(r.renderIfChanged(s.world, 320, 180) != nullptr, c.drawn);
  }
  // An overlay without a state draws every frame.
  r.addOverlay([](SoftwareRenderer&) {});
  for (int i = 0; i < 3; ++i) EXPECT_NE(r.renderIfChanged(s.world, 320, 180), nullptr) << i;
}

}  // namespace engine::test

namespace engine::test {

TEST(FrameChange, OverlaysWithAStateDrawAgainOnlyWhenItChanges) {
  UiScene s;
  Canvas* canvas = s.canvas("canvas");
  s.panel(canvas->object(), "panel", {100, 100, 400, 300}, {1, 0, 0, 1});
  s.world.step(1.0f / 64);
  SoftwareRenderer r;
  // Both lambdas below hold these locals by reference, so the locals must outlive every render
  // call that runs the overlay.
  uint64_t state = 0;
  int drawn = 0;
  const int id = r.addOverlay([&](SoftwareRenderer&) { ++drawn; }, [&] { return state; });
  EXPECT_NE(r.renderIfChanged(s.world, 320, 180), nullptr);
  EXPECT_EQ(r.renderIfChanged(s.world, 320, 180), nullptr);
  state = 7;  // a toast appears
  EXPECT_NE(r.renderIfChanged(s.world, 320, 180), nullptr);
  EXPECT_EQ(r.renderIfChanged(s.world, 320, 180), nullptr);
  // The first frame and the one after state became 7 ran the overlay once each; the two checks
  // that returned null did not run it.
  EXPECT_EQ(drawn, 2);
  // One overlay that cannot tell its state makes every frame draw.
  const int blind = r.addOverlay([](SoftwareRenderer&) {});
  EXPECT_NE(r.renderIfChanged(s.world, 320, 180), nullptr);
  EXPECT_NE(r.renderIfChanged(s.world, 320, 180), nullptr);
  r.removeOverlay(blind);
  r.removeOverlay(id);
  // The world is unchanged, yet taking overlays away must draw once more, because the frame kept
  // was made with them. The check after it returns null again, as no overlay without a state is
  // left.
  EXPECT_NE(r.renderIfChanged(s.world, 320, 180), nullptr);
  EXPECT_EQ(r.renderIfChanged(s.world, 320, 180), nullptr);
}

}  // namespace engine::test
