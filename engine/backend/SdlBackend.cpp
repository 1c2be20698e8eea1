#include "engine/backend/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "engine/backend/RendererChoice.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Raster.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRaycaster.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL opens D-Bus with the video subsystem and, by design, never calls dbus_shutdown(), so
// libdbus's process-wide buffers outlive SDL_Quit. Not ours to free; keep leak reports clean.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Size the texture was created for; present makes a new one when the output size differs.
  int textureW = 0, textureH = 0;
  // Left button state as last fed to Input, so that losing focus releases the pointer only if it
  // is down.
  bool pointerHeld = false;
  bool exposed = true;  // the window needs the frame shown again, changed or not
  Uint64 frequency = SDL_GetPerformanceFrequency();
  // Performance counter ticks; 0 means no deadline set yet and no present yet.
  Uint64 nextFrame = 0, lastPresent = 0;

  // Goes from dependent to owner: texture, renderer, window, then the subsystem. The null checks
  // matter because the constructor can throw with only some of these made.
  ~Impl() {
    if (texture) SDL_DestroyTexture(texture);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL keeps process-wide state (D-Bus, hints) until SDL_Quit; release it once nothing uses SDL.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // Window coordinates (y down) to the reference canvas (y up).
  Vec2 toReference(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return SoftwareRenderer::viewportFor(w, h).toReference({static_cast<float>(x), static_cast<float>(y)});
  }

  void pace(int fps) {
    const Uint64 period = frequency / static_cast<Uint64>(fps > 0 ? fps : 60);
    Uint64 now = SDL_GetPerformanceCounter();
    // Start over after a stall rather than racing to catch up.
    if (nextFrame == 0 || now > nextFrame + frequency / 4) nextFrame = now;
    nextFrame += period;
    // One sleep to the deadline (again only if woken early), never a spin of zero-length delays.
    while ((now = SDL_GetPerformanceCounter()) < nextFrame)
      std::this_thread::sleep_for(std::chrono::nanoseconds((nextFrame - now) * 1000000000ull / frequency));
  }
};

namespace {

// A GL driver unloads itself when its last context goes; memory its libraries keep in their own
// globals then looks lost to the leak checker. Under the checker, keep what is loaded loaded.
void keepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD loads nothing new; with RTLD_NODELETE it only marks an already loaded
        // library as permanent. The main program reports an empty name and is skipped.
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

// The GL driver's own name for what draws (GL_RENDERER), when the renderer runs on GL.
std::string glRendererName(std::string_view renderer) {
  // The prefix also covers SDL's "opengles" renderers. glGetString needs a current context, so
  // without one the name stays unknown.
  if (!renderer.starts_with("opengl") || !SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Keys without a mapping give nullopt, and pollEvents then leaves the held keys alone.
std::optional<Key> keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlBackend::SdlBackend(World& world) : SdlBackend(world, Options{}) {}

SdlBackend::SdlBackend(World& world, Options options) : renderer_(options.renderer) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  // Made only after SDL_InitSubSystem succeeds, because ~Impl quits that subsystem. From here on a
  // throw cleans up through impl_.
  impl_ = std::make_unique<Impl>();
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  const char* choice = std::getenv("PINYIN_RENDERER");
  // An empty variable counts as unset. Any other text overrides drawWith, even an unknown word,
  // which means Auto.
  const RendererSetting setting = choice && *choice ? rendererSetting(choice) : options.drawWith;
  const bool renderNode = hasRenderNode();
  std::string why = setting == RendererSetting::Software ? "software chosen" : "no GPU render node";
  if (tryGpuRenderer(setting, renderNode)) {
    impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
    // Must come before the renderer can be destroyed below, which could unload its driver.
    keepLibrariesLoaded();
    if (impl_->sdlRenderer) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(impl_->sdlRenderer, &info);
      std::string name = info.name ? info.name : "";
      std::string gl = glRendererName(name);
      std::string what = name + (gl.empty() ? "" : " (" + gl + ")");
      if (keepGpuRenderer(setting, name, gl)) {
        gpu_ = std::make_unique<SdlRenderer>(impl_->sdlRenderer, renderer_);
        Log::info("renderer: gpu, SDL renderer " + what);
      } else {
        // A CPU rasteriser behind the GL calls costs more than drawing the frame ourselves.
        SDL_DestroyRenderer(impl_->sdlRenderer);
        impl_->sdlRenderer = nullptr;
        why = "the driver rasterises on the CPU: " + what;
      }
    } else {
      why = std::string("no accelerated SDL renderer: ") + SDL_GetError();
    }
  }
  if (!gpu_) Log::info("renderer: software (" + why + ")");
  // Frames arrive rasterised at the window's size, so presenting is a copy: SDL's software
  // renderer does it on the window's own framebuffer, without loading GPU drivers.
  if (!impl_->sdlRenderer) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (!impl_->sdlRenderer) impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  // Last resort: flags 0 let SDL pick whichever renderer works.
  if (!impl_->sdlRenderer) impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, 0);
  if (!impl_->sdlRenderer) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
  world.app().setScreenSize(Transform::rootRectSize());
  world.events().setRaycaster(uiRaycaster());
  int fps = world.app().targetFrameRate();
  // Gives frameDelta_ a value for the frames before two presents have been timed.
  frameDelta_ = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

// gpu_ draws on the SDL renderer that ~Impl destroys, so it has to go first.
SdlBackend::~SdlBackend() { gpu_.reset(); }

int SdlBackend::windowWidth() const {
  int w = 0;
  SDL_GetWindowSize(impl_->window, &w, nullptr);
  return w;
}

int SdlBackend::windowHeight() const {
  int h = 0;
  SDL_GetWindowSize(impl_->window, nullptr, &h);
  return h;
}

void SdlBackend::setWindowSize(int width, int height) { SDL_SetWindowSize(impl_->window, width, height); }

// Inverse of Impl::toReference. It uses the window size, not the output size in pixels, because
// SDL mouse events are in window coordinates and the two differ on high-DPI displays. pollEvents
// maps the point back, so rounding to whole coordinates can shift it slightly.
bool SdlBackend::queueMouseButton(Vec2 reference, bool down) {
  Vec2 p = SoftwareRenderer::viewportFor(windowWidth(), windowHeight()).toPixels(reference);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.type = e.type;
  e.button.windowID = SDL_GetWindowID(impl_->window);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(p.x));
  e.button.y = static_cast<Sint32>(std::lround(p.y));
  return SDL_PushEvent(&e) == 1;
}

// Empties the whole queue even after a quit event, so input that arrived alongside it is still
// fed.
bool SdlBackend::pollEvents(World& world) {
  Input& input = world.input();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEMOTION:
        input.setPointerPosition(impl_->toReference(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          impl_->pointerHeld = e.type == SDL_MOUSEBUTTONDOWN;
          input.setPointer(impl_->toReference(e.button.x, e.button.y), impl_->pointerHeld);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is dropped for held keys but not for the two checks below, so holding
        // Backspace keeps deleting. Keypad Enter submits without being a held key.
        if (auto k = keyOf(e.key.keysym.sym); k && !e.key.repeat) input.setKeyHeld(*k, e.type == SDL_KEYDOWN);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) input.addBackspace();
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
          input.addSubmit();
        break;
      case SDL_TEXTINPUT:
        input.addText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          impl_->exposed = true;
        // A release outside the window never arrives; let go when focus leaves.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && impl_->pointerHeld) {
          impl_->pointerHeld = false;
          // Releases where the pointer was last fed, since a focus event carries no position.
          input.setPointer(input.fedPointerPosition(), false);
        }
        break;
      default:
        break;
    }
  }
  return open;
}

void SdlBackend::present(World& world) {
  int w = 0, h = 0;
  // Output size is in pixels and can exceed the window size on high-DPI displays; the window size
  // is the fallback.
  if (SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = windowWidth();
    h = windowHeight();
  }
  if (gpu_) {
    // After a present the back buffer's content is undefined: an exposed window draws anew.
    bool drawn = true;
    if (impl_->exposed)
      gpu_->render(world, w, h);
    else
      drawn = gpu_->renderIfChanged(world, w, h);
    if (drawn) {
      SDL_RenderPresent(impl_->sdlRenderer);
      impl_->exposed = false;
      ++presented_;
    }
  }
  // A frame that would come out as the last one is neither drawn nor presented again.
  const PixelImage* changed = gpu_ ? nullptr : renderer_.renderIfChanged(world, w, h);
  if (!gpu_ && (changed || impl_->exposed)) {
    const PixelImage& frame = renderer_.frame();
    // Uploading just the changed boxes is enough only when the texture already holds the previous
    // frame. An exposed window or a new texture takes the whole frame.
    bool whole = impl_->exposed || !changed;
    if (!impl_->texture || impl_->textureW != w || impl_->textureH != h) {
      whole = true;
      if (impl_->texture) SDL_DestroyTexture(impl_->texture);
      impl_->texture = SDL_CreateTexture(impl_->sdlRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
      impl_->textureW = w;
      impl_->textureH = h;
      if (!impl_->texture) Log::error(std::string("SDL texture: ") + SDL_GetError());
    }
    // The upload reads the frame with the texture's dimensions, so a frame of another size must
    // not get through.
    if (impl_->texture && frame.valid() && frame.width == w && frame.height == h) {
      if (whole) {
        SDL_UpdateTexture(impl_->texture, nullptr, frame.rgba.data(), frame.width * 4);
      } else {
        // The texture holds the previous frame: only the boxes drawn again go up.
        for (const raster::Box& b : renderer_.redrawn()) {
          raster::Box c = raster::intersect(b, raster::Box{0, 0, w, h});
          if (c.empty()) continue;
          SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
          // Starts at the box's top left pixel, 4 bytes each: with w = 1280, x0 = 10 and y0 = 2
          // the offset is (2 * 1280 + 10) * 4 = 10280. The pitch stays that of the full frame, so
          // each row of the box steps a whole frame row.
          SDL_UpdateTexture(impl_->texture, &r, frame.rgba.data() + (static_cast<size_t>(c.y0) * w + c.x0) * 4,
                            frame.width * 4);
        }
      }
      SDL_RenderClear(impl_->sdlRenderer);
      SDL_RenderCopy(impl_->sdlRenderer, impl_->texture, nullptr, nullptr);
    }
    SDL_RenderPresent(impl_->sdlRenderer);
    impl_->exposed = false;
    ++presented_;
  }

  // Runs even when nothing was drawn; otherwise an unchanging scene would spin the caller's loop.
  impl_->pace(world.app().targetFrameRate());
  Uint64 now = SDL_GetPerformanceCounter();
  // The first present has nothing to measure from and keeps the constructor's value. Later ones
  // are capped, so a 2 s stall is reported as 1/3 s.
  if (impl_->lastPresent != 0)
    frameDelta_ =
        std::min(1.0f / 3, static_cast<float>(now - impl_->lastPresent) / static_cast<float>(impl_->frequency));
  impl_->lastPresent = now;
}

// Returns nothing when the size or the pixels cannot be read. Rows are packed without padding, so
// 1280 x 720 takes 3,686,400 bytes.
std::optional<PixelImage> SdlBackend::shownPixels() const {
  PixelImage out;
  if (SDL_GetRendererOutputSize(impl_->sdlRenderer, &out.width, &out.height) != 0 || out.width <= 0) return {};
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (SDL_RenderReadPixels(impl_->sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
    return {};
  return out;
}

bool SdlBackend::screenshot(World& world, const std::filesystem::path& file) {
  // On the software path the last drawn frame is written as it is, without looking at the world
  // again. On the GPU path, or before any frame exists, the software renderer draws one now at the
  // output size.
  if (gpu_ || !renderer_.frame().valid()) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h);
    renderer_.render(world, w > 0 ? w : windowWidth(), h > 0 ? h : windowHeight());
  }
  if (!savePng(renderer_.frame(), file)) {
    Log::error("screenshot not written: " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
