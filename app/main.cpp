// pinyin: the app. Options:
//   --data DIR        persistent data folder (default: ./data)
//   --headless        no window
//   --script FILE     drive the app from a script (scripted host); exit status is the script's
//   --server BASE     app server base (no trailing slash)
//   --resources BASE  resource host base (ending in /)
//   --build-type N    build variant for development and tests
//   --assets DIR      built-in assets folder
//   --clock "YYYY-MM-DD HH:MM:SS"  fixed local time
//   --screenshot FILE a PNG of the last frame when the app ends
//   --mic-file FILE   a WAV file instead of the microphone (window); with --script the scripted
//                     host's recorder plays it at game-time pace
//   --monkey SECONDS SEED  a restless child plays the app (after the script, with --script):
//                     the script command "monkey SECONDS SEED" on the scripted host
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "app/PinyinApp.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Random.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/loadingMain.h"
#include "host/desktop/DesktopHost.h"
#include "host/scripted/ScriptRunner.h"
#include "host/scripted/ScriptedHost.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: pinyin [--data DIR] [--headless] [--script FILE] [--server BASE] [--resources BASE]\n"
               "              [--build-type N] [--assets DIR] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
               "              [--screenshot FILE] [--mic-file FILE.wav] [--monkey SECONDS SEED]\n");
  return 2;
}

std::optional<std::chrono::system_clock::time_point> parseClock(const std::string& text) {
  std::tm tm{};
  if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm)) return std::nullopt;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The mixer's role of a clip, by its resource path: background music, spoken lines (narration,
// letter sounds, the microphone's answers, the built-in voice lines) or an effect.
engine::Mixer::Role soundRole(const engine::AudioClip& clip, bool) {
  auto under = [&clip](std::string_view folder) { return std::string_view(clip.path).starts_with(folder); };
  if (under("framwork/music/")) return engine::Mixer::Role::music;
  for (std::string_view folder :
       {"narration/", "letters/", "framwork/Micro/", "pinyin_data/", "setting/duyiduxieyixie/"})
    if (under(folder)) return engine::Mixer::Role::speech;
  return engine::Mixer::Role::effect;
}

// Drives the app from a script, one script step before each frame.
class ScriptDriver : public pinyin::FrameHook {
 public:
  explicit ScriptDriver(host::ScriptRunner& runner) : runner_(runner) {}
  std::optional<int> beforeFrame(engine::World& world) override { return runner_.beforeFrame(world); }

 private:
  host::ScriptRunner& runner_;
};

void addAppCommands(host::ScriptRunner& runner, engine::Backend*& backend) {
  runner.addCommand("screenshot", [&backend](engine::World& world, const host::ScriptRunner::Words& a) -> std::string {
    if (a.empty()) return "usage: screenshot FILE";
    if (!backend || !backend->screenshot(world, a[0])) return "cannot write screenshot " + a[0];
    return {};
  });
  // Seeds the random generator, so what is drawn next (a gate's question) is known.
  runner.addCommand("seed", [](engine::World&, const host::ScriptRunner::Words& a) -> std::string {
    auto n = a.empty() ? std::nullopt : engine::parseInt64(a[0]);
    if (!n || *n < 0 || *n > 0xFFFFFFFFLL) return "usage: seed N (0 to 4294967295)";
    engine::Random::seed(static_cast<uint32_t>(*n));
    return {};
  });
  // Clicks an object with the mouse through the window's event queue, at the centre of where it
  // is drawn; whatever is on top there receives it.
  runner.addCommand("click", [&backend](engine::World& world, const host::ScriptRunner::Words& a) -> std::string {
    if (a.empty()) return "usage: click PATH";
    auto* sdl = dynamic_cast<engine::SdlBackend*>(backend);
    if (!sdl) return "click needs the window";
    engine::SceneObject* o = world.findPath(a[0]);
    if (!o) return "no object at " + a[0];
    for (const engine::UiDrawItem& item : engine::collectUiDrawList(world)) {
      if (&item.graphic->object() != o) continue;
      engine::Vec2 mid = (item.corners[0] + item.corners[2]) * 0.5f, screen = engine::Transform::rootRectSize();
      if (mid.x < 0 || mid.y < 0 || mid.x > screen.x || mid.y > screen.y) return a[0] + " is drawn off the screen";
      if (!sdl->queueMouseButton(mid, true) || !sdl->queueMouseButton(mid, false))
        return "the window refused the click";
      return {};
    }
    return a[0] + " is not drawn";
  });
  runner.addCommand("load", [](engine::World&, const host::ScriptRunner::Words& a) -> std::string {
    if (a.size() < 4) return "usage: load NAME TITLE AUTOPLAY RESNAME";
    if (a[2] != "true" && a[2] != "false") return "AUTOPLAY must be true or false";
    auto* l = pinyin::loadingMain::instance.get();
    if (!l) return "no loading screen";
    l->loadScenseSyncByName(a[0], a[1], a[2] == "true", a[3]);
    return {};
  });
}

}  // namespace

int main(int argc, char** argv) {
  pinyin::AppOptions options;
  options.dataDir = "data";
  bool headless = false;
  std::string scriptPath, clockText, screenshotPath, micFile, monkeyLine;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--headless") {
      headless = true;
    } else if (a == "--monkey") {
      if (i + 2 >= argc) return usage();
      monkeyLine = std::string("monkey ") + argv[i + 1] + " " + argv[i + 2];
      i += 2;
    } else if (a == "--data" || a == "--script" || a == "--server" || a == "--resources" || a == "--build-type" ||
               a == "--assets" || a == "--clock" || a == "--screenshot" || a == "--mic-file") {
      const char* v = value();
      if (!v) return usage();
      if (a == "--data")
        options.dataDir = v;
      else if (a == "--script")
        scriptPath = v;
      else if (a == "--server")
        options.server = v;
      else if (a == "--resources")
        options.resources = v;
      else if (a == "--assets")
        options.assetsDir = v;
      else if (a == "--clock")
        clockText = v;
      else if (a == "--screenshot")
        screenshotPath = v;
      else if (a == "--mic-file")
        micFile = v;
      else {
        auto n = engine::parseInt32(v);
        if (!n || *n < 0 || *n > 32767) return usage();
        options.buildType = *n;
      }
    } else {
      return usage();
    }
  }

  std::unique_ptr<engine::HostBridge> hostBridge;
  host::ScriptedHost* scripted = nullptr;
  host::DesktopHost* desktop = nullptr;
  const bool scriptedRun = !scriptPath.empty() || !monkeyLine.empty();
  if (scriptedRun) {
    auto h = std::make_unique<host::ScriptedHost>();
    scripted = h.get();
    // A script may play a lesson with real sound: the recorder plays the file.
    if (std::string err; !micFile.empty() && !h->setMicFile(micFile, &err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 2;
    }
    hostBridge = std::move(h);
  } else if (!headless) {
    host::DesktopHost::Options ho;
    ho.micFile = micFile;
    ho.server = options.server.value_or(pinyin::GLOBAL_CONST::SERVER_PATH);
    if (const char* account = std::getenv("PINYIN_DEV_ACCOUNT"); account && *account) ho.devAccount = account;
    auto h = std::make_unique<host::DesktopHost>(ho);
    desktop = h.get();
    hostBridge = std::move(h);
  }
  pinyin::PinyinApp app(options, std::move(hostBridge));
  if (!clockText.empty()) {
    auto t = parseClock(clockText);
    if (!t) return usage();
    app.world().time().setLocalClock([t] { return *t; });
  } else if (scriptedRun) {
    // A script's local clock starts at the wall time of its start and then moves with the
    // frames' game time, as every other clock of a scripted run does.
    engine::World* world = &app.world();
    auto start = std::chrono::system_clock::now();
    world->time().setLocalClock([world, start] {
      return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(world->time().realtime()));
    });
  }

  // The window when there is a display; headless otherwise.
  std::unique_ptr<engine::Backend> backend;
  std::unique_ptr<engine::Mixer> mixer;
  if (!headless) {
    try {
      auto sdl = std::make_unique<engine::SdlBackend>(app.world());
      if (desktop) desktop->attach(sdl->renderer());
      backend = std::move(sdl);
      // A window never waits for the video decoder, unless a script steps it: then the frames
      // wait for the picture they need, as headless ones do.
      if (!scriptedRun) engine::VideoPlayer::setFrameWait(0);
      mixer = std::make_unique<engine::Mixer>();
      engine::Mixer* m = mixer.get();
      m->setRoleOf(soundRole);
      engine::AudioSource::setOutput(
          {[m](const engine::AudioClip& c, float v, bool l) { return m->play(c, v, l); }, [m](int h) { m->stop(h); },
           [m](int h, bool p) { p ? m->pause(h) : m->resume(h); }, [m](int h, float v) { m->setVolume(h, v); }});
    } catch (const std::exception& e) {
      engine::Log::warning(std::string("no window (") + e.what() + "): running headless");
    }
  }
  if (!backend) backend = std::make_unique<engine::HeadlessBackend>(/*paced=*/!scriptedRun);
  engine::Backend* backendPtr = backend.get();

  std::unique_ptr<host::ScriptRunner> script;
  if (scriptedRun) {
    std::string err;
    script = scriptPath.empty() ? std::make_unique<host::ScriptRunner>("", scripted)
                                : host::ScriptRunner::fromFile(scriptPath, scripted, &err);
    if (!script) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 2;
    }
    if (!monkeyLine.empty()) script->append(monkeyLine);
    addAppCommands(*script, backendPtr);
    // What a script run draws (a praise clip, a gate's question) is the same every run: the
    // generator starts seeded with 0 ("seed N" reseeds it).
    engine::Random::seed(0);
  }

  app.boot();
  std::optional<ScriptDriver> driver;
  if (script) driver.emplace(*script);
  int status = app.run(*backend, driver ? &*driver : nullptr);
  if (!screenshotPath.empty() && !backend->screenshot(app.world(), screenshotPath) && status == 0) status = 1;
  engine::AudioSource::setOutput({});
  return status;
}
