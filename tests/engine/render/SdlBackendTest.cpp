/*
 * Runs the SDL window backend against a live display: a scene is built, frames go through poll,
 * step and present, and the outcome is read back as a PNG, as the window's own pixels or as input
 * state. The input test queues synthetic events with SDL, lets pollEvents hand them to Input and
 * calls beginFrame before it checks the frame's state. Each test skips itself when the environment
 * names no display.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "UiScene.h"
#include "engine/backend/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"

// Needs a display: the test command runs under xvfb-run.
namespace engine {
namespace {

// An empty DISPLAY counts as unset, while WAYLAND_DISPLAY counts as soon as it exists.
bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return (d && *d) || std::getenv("WAYLAND_DISPLAY");
}

// SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
// negative value is an error. A failed assertion leaves only this helper, and the calling test
// runs on.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST(SdlBackend, WindowShowsTheSceneAndWritesScreenshots) {
  if (!haveDisplay()) GTEST_SKIP() << "no display";
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  Image* panel = s.panel(c->object(), "Panel", {480, 270, 960, 540}, {0, 0.6f, 0.2f, 1});
  s.label(panel->object(), "Label", {0, 0, 960, 540}, "拼音 ǚ", {1, 1, 1, 1}, 120);
  // A size unlike the canvas, so the next check passes only if constructing the backend sets the
  // screen to 1920 x 1080.
  s.world.app().setScreenSize({640, 480});
  SdlBackend backend(s.world);
  EXPECT_EQ(s.world.app().screenSize(), (Vec2{1920, 1080}));
  EXPECT_EQ(backend.windowWidth(), 1280);
  EXPECT_EQ(backend.windowHeight(), 720);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(backend.pollEvents(s.world));
    s.world.step(backend.frameDelta());
    backend.present(s.world);
  }
  EXPECT_GT(backend.frameDelta(), 0.0f);
  EXPECT_LE(backend.frameDelta(), 1.0f / 3);

  auto file = s.data / "shot/frame.png";
  ASSERT_TRUE(backend.screenshot(s.world, file));
  auto bytes = files::readBytes(file);
  ASSERT_TRUE(bytes);
  auto image = decodeImage(*bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, backend.renderer().frame().width);
  ASSERT_EQ(image->height, backend.renderer().frame().height);
  // PNG is lossless, so the decoded file must equal the frame byte for byte.
  EXPECT_EQ(image->rgba, backend.renderer().frame().rgba);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < image->rgba.size(); i += 4)
    colours.insert(image->rgba[i] | image->rgba[i + 1] << 8 | image->rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 10u) << "background, panel and anti-aliased text";
  // On a frame 1280 wide the panel's left edge, reference x 480, falls at column 320, so column
  // 340 is 20 pixels inside. The green byte is 0.6 x 255 = 153.
  size_t mid = (static_cast<size_t>(image->height / 2) * static_cast<size_t>(image->width) + 340) * 4;
  EXPECT_EQ(image->rgba[mid + 1], 153) << "panel green inside its left edge";
}

// After a frame redrawn in part, the window shows the whole new frame, not the old one around it.
TEST(SdlBackend, AFrameRedrawnInPartIsShownWhole) {
  if (!haveDisplay()) GTEST_SKIP() << "no display";
  test::UiScene s;
  Canvas* c = s.canvas("Canvas");
  s.panel(c->object(), "Back", {960, 540, 1920, 1080}, {0.9f, 0.8f, 0.3f, 1});
  Image* left = s.panel(c->object(), "Left", {400, 540, 300, 300}, {0, 0.6f, 0.2f, 1});
  Image* right = s.panel(c->object(), "Right", {1500, 540, 300, 300}, {0.2f, 0.3f, 0.9f, 1});
  SdlBackend backend(s.world);
  auto frame = [&] {
    ASSERT_TRUE(backend.pollEvents(s.world));
    s.world.step(1.0f / 60);
    backend.present(s.world);
  };
  for (int i = 0; i < 3; ++i) frame();
  // Switching sides puts each change outside the area redrawn the frame before, so stale window
  // content would show up as differing pixels.
  for (Image* changed : {left, right, left}) {
    // Rotating the channels gives a new colour, since neither panel is grey: left goes from (0,
    // 0.6, 0.2) to (0.2, 0, 0.6).
    changed->color = {changed->color.b, changed->color.r, changed->color.g, 1};
    long before = backend.presentedFrames();
    frame();
    ASSERT_EQ(backend.presentedFrames(), before + 1);
    ASSERT_EQ(backend.renderer().redrawn().size(), 1u) << "only the changed panel is drawn again";
    auto shown = backend.shownPixels();
    ASSERT_TRUE(shown);
    const PixelImage& expected = backend.renderer().frame();
    ASSERT_EQ(shown->width, expected.width);
    ASSERT_EQ(shown->height, expected.height);
    // Counts differing colour bytes, not pixels; alpha is not compared.
    size_t off = 0;
    for (size_t i = 0; i < expected.rgba.size(); i += 4)
      for (int k = 0; k < 3; ++k) off += shown->rgba[i + k] != expected.rgba[i + k];
    EXPECT_EQ(off, 0u);
  }
}

TEST(SdlBackend, MouseKeysAndClose) {
  if (!haveDisplay()) GTEST_SKIP() << "no display";
  test::UiScene s;
  SdlBackend backend(s.world);
  Input& in = s.world.input();
  Uint32 id = 0;
  ASSERT_TRUE(backend.pollEvents(s.world));
  // The id stays 0 when the window has neither mouse nor keyboard focus.
  if (SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus()) id = SDL_GetWindowID(w);

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button = {SDL_MOUSEBUTTONDOWN, 0, id, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 320, 180};
  push(down);
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  esc.key.state = SDL_PRESSED;
  push(esc);
  ASSERT_TRUE(backend.pollEvents(s.world));
  in.beginFrame();
  EXPECT_TRUE(in.pointerPressedThisFrame());
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  // Window 1280 x 720 shows the 1920 x 1080 canvas: (320, 180) from the top-left is (480, 810), y up.
  EXPECT_NEAR(in.pointerPosition().x, 480, 0.01);
  EXPECT_NEAR(in.pointerPosition().y, 810, 0.01);
  EXPECT_TRUE(in.keyDown(Key::Back));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion = {SDL_MOUSEMOTION, 0, id, 0, SDL_BUTTON_LMASK, 640, 360, 320, 180};
  push(motion);
  // Copied from the press now but pushed only after the drag is checked, so that the release gets
  // a frame of its own. Its position is the window's bottom-right corner, which maps to (1920, 0)
  // because y runs up.
  SDL_Event up = down;
  up.type = up.button.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  up.button.x = 1280;
  up.button.y = 720;
  SDL_Event escUp = esc;
  escUp.type = SDL_KEYUP;
  escUp.key.state = SDL_RELEASED;
  push(escUp);
  ASSERT_TRUE(backend.pollEvents(s.world));
  in.beginFrame();
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), (Vec2{960, 540}));
  EXPECT_TRUE(in.keyUp(Key::Back));
  push(up);
  ASSERT_TRUE(backend.pollEvents(s.world));
  in.beginFrame();
  EXPECT_TRUE(in.pointerReleasedThisFrame());
  EXPECT_EQ(in.pointerPosition(), (Vec2{1920, 0}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A quit request is reported through the return value: pollEvents gives false.
  push(quit);
  EXPECT_FALSE(backend.pollEvents(s.world));
}

}  // namespace
}  // namespace engine
