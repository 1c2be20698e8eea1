// Mouse presses and releases from the window reach the UI one per frame, in order: a click
// shorter than a frame is still a click. Needs a display: the test command runs under xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/render/UiScene.h"

namespace engine {
namespace {

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return (d && *d) || std::getenv("WAYLAND_DISPLAY");
}

// Window points (1280 x 720 window showing the 1920 x 1080 canvas): on the button and off it.
struct WindowPoint {
  int x, y;
};
constexpr WindowPoint kOn{640, 360}, kOff{100, 100};

enum class Ev { Down, Up, Move };
struct Step {
  Ev ev;
  WindowPoint at;
};

void push(Uint32 window, Step s) {
  SDL_Event e{};
  if (s.ev == Ev::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion = {SDL_MOUSEMOTION, 0, window, 0, 0, s.at.x, s.at.y, 0, 0};
  } else {
    Uint32 type = s.ev == Ev::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.type = type;
    Uint8 state = s.ev == Ev::Down ? SDL_PRESSED : SDL_RELEASED;
    e.button = {type, 0, window, 0, SDL_BUTTON_LEFT, state, 1, 0, s.at.x, s.at.y};
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(PointerQueue, EveryPressAndReleaseBetweenTwoFramesIsSeenInOrder) {
  if (!haveDisplay()) GTEST_SKIP() << "no display";
  struct Case {
    const char* name;
    std::vector<Step> events;  // all arrive before one frame
    int clicks;
    std::string phases;  // touch phase per frame: B began, M moved, S stationary, E ended, - none
  };
  const std::vector<Case> cases = {
      {"press and release", {{Ev::Down, kOn}, {Ev::Up, kOn}}, 1, "BE--"},
      {"two quick clicks", {{Ev::Down, kOn}, {Ev::Up, kOn}, {Ev::Down, kOn}, {Ev::Up, kOn}}, 2, "BEBE"},
      {"moved onto the button, then clicked",
       {{Ev::Move, kOff}, {Ev::Move, kOn}, {Ev::Down, kOn}, {Ev::Up, kOn}},
       1,
       "BE--"},
      {"pressed on it, released off it", {{Ev::Down, kOn}, {Ev::Move, kOff}, {Ev::Up, kOff}}, 0, "BE--"},
      {"pressed off it, released on it", {{Ev::Down, kOff}, {Ev::Up, kOn}}, 0, "BE--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiScene s;
    Canvas* canvas = s.canvas("Canvas");
    Image* img = s.panel(canvas->object(), "Button", {760, 390, 400, 300}, {0.2f, 0.4f, 0.9f, 1});
    auto* button = img->object().addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&](const Value&) { ++clicks; });
    SdlBackend backend(s.world);
    ASSERT_TRUE(backend.pollEvents(s.world));
    s.world.step(1.0f / 64);
    Uint32 window = 0;
    if (SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus()) window = SDL_GetWindowID(w);

    for (const Step& e : c.events) push(window, e);
    std::string phases;
    for (size_t frame = 0; frame < c.phases.size(); ++frame) {
      ASSERT_TRUE(backend.pollEvents(s.world));
      s.world.step(1.0f / 64);
      const Input& in = s.world.input();
      phases += in.touchCount() == 0 ? '-' : "BMSE"[static_cast<int>(in.touch(0).phase)];
    }
    EXPECT_EQ(phases, c.phases);
    EXPECT_EQ(clicks, c.clicks);
  }
}

}  // namespace
}  // namespace engine
