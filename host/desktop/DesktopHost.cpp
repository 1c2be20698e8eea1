/*
 * Carries out the program's named host calls on a desktop: toasts, recording, sign-in and links.
 * call() has no world to answer into, so it queues messages or switches state, and poll() must run
 * regularly to advance toasts, then deliver queued messages, sign-in answers and voice levels.
 * While recording, sound from the microphone or a file collects in the Recorder's pending buffer,
 * SpeechLevel turns it into reports, and poll sends them to the target. The overlay registered by
 * attach() holds the toasts weakly.
 */
#include "host/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/media/AudioInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "host/desktop/DevSignIn.h"
#include "host/desktop/VoiceLevel.h"
#include "host/voice/SpeechLevel.h"

namespace host {

using engine::Log;

struct DesktopHost::Toasts {
  std::deque<std::string> queue;
  double shownSince = -1;  // world time the front toast appeared; -1 before its first frame

  // The next toast's time starts where the last one's ended, so late polls do not stretch the
  // queue: at 2 seconds each, two toasts starting at 10 end at 12 and 14, and a poll at 15 drops
  // both.
  void advance(double now, double seconds) {
    while (!queue.empty()) {
      if (shownSince < 0) shownSince = now;
      if (now - shownSince < seconds) break;
      queue.pop_front();
      shownSince = queue.empty() ? -1 : shownSince + seconds;
    }
  }
};

// Samples come from the microphone (SDL capture, queued) or from a WAV file fed by the clock.
struct DesktopHost::Recorder {
  static constexpr int kMicRate = 16000;
  std::string target;
  int rate = kMicRate;
  std::vector<int16_t> pending;
  std::unique_ptr<SpeechLevel> level;  // at the rate of the recording
  std::vector<double> reports;
  // File feed.
  bool fileLoaded = false;
  VoiceFile file;
  // Microphone.
  SDL_AudioDeviceID device = 0;
  // Set while this recorder holds SDL's audio subsystem, so closeMic gives back just what openMic
  // took.
  bool audioInit = false;

  ~Recorder() { closeMic(); }

  // The file is tried once: later calls return the first outcome, so an unreadable file is logged
  // a single time.
  bool loadFile(const std::filesystem::path& path) {
    if (fileLoaded) return file.loaded();
    fileLoaded = true;
    std::string error;
    if (!file.load(path, &error)) Log::error(error);
    return file.loaded();
  }

  bool openMic() {
    audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioInit) {
      SDL_AudioSpec want{}, have{};
      want.freq = kMicRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      // Null asks for the default device and 1 for capture. With 0 allowed changes SDL converts to
      // the wanted format, so have needs no check. No callback is set, so samples wait in SDL's
      // queue for gather.
      device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    }
    if (!device) {
      // Logged before closeMic, whose SDL calls could replace the error text.
      Log::warning(std::string("no microphone, recorder silent: ") + SDL_GetError());
      closeMic();
      return false;
    }
    rate = kMicRate;
    // SDL opens devices paused; this starts the capture.
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  void closeMic() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    if (audioInit) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      // SDL is shut down fully once no other subsystem is in use.
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    audioInit = false;
  }

  // Appends what arrived since the last poll.
  void gather(double now) {
    if (device) {
      Uint32 bytes = SDL_GetQueuedAudioSize(device);
      size_t n = bytes / sizeof(int16_t);
      if (n == 0) return;
      size_t at = pending.size();
      pending.resize(at + n);
      // SDL may hand over less than asked, so the buffer is then cut to the samples received.
      Uint32 got = SDL_DequeueAudio(device, pending.data() + at, static_cast<Uint32>(n * sizeof(int16_t)));
      pending.resize(at + got / sizeof(int16_t));
      return;
    }
    // After the file ends the feed goes on as silence, as a quiet microphone would.
    file.feed(now, pending);
  }
};

DesktopHost::DesktopHost() : DesktopHost(Options{}) {}

DesktopHost::DesktopHost(Options options)
    : options_(std::move(options)), toasts_(std::make_shared<Toasts>()), recorder_(std::make_unique<Recorder>()) {
  signIn_ = std::make_unique<DevSignIn>(DevSignIn::Options{options_.server, options_.devAccount});
}

// Defined here because the unique_ptr members need the complete types, which the header just
// declares.
DesktopHost::~DesktopHost() = default;

void DesktopHost::call(std::string_view method, const std::vector<std::string>& args) {
  std::string first = args.empty() ? std::string() : args[0];
  if (method == "showAndroidToast") {
    Log::info("toast: " + first);
    toasts_->queue.push_back(first);
  } else if (method == "androidRecorderStart") {
    startRecorder(first);
  } else if (method == "androidRecorderPause") {
    stopRecorder();
  } else if (method == "initPermission") {
    outbox_.push_back({options_.permissionTarget, "TostarRecoder", ""});
  } else if (method == "openURL") {
    if (SDL_OpenURL(first.c_str()) != 0) Log::warning("cannot open " + first + ": " + SDL_GetError());
  } else if (method == "installApk") {
    Log::info("installApk: installing is not possible on this platform");
  } else if (signIn_->handles(method)) {
    signIn_->request(method);
  } else if (method == "checkUpdate") {
    Log::info("host call checkUpdate: not available on desktop");
  } else {
    Log::warning("host call not handled on desktop: " + std::string(method));
  }
}

void DesktopHost::startRecorder(std::string target) {
  stopRecorder();
  Recorder& r = *recorder_;
  r.target = std::move(target);
  r.pending.clear();
  r.file.restart();
  if (!options_.micFile.empty()) {
    if (r.loadFile(options_.micFile)) r.rate = r.file.rate();
  } else {
    r.openMic();
  }
  // The level meter depends on the sample rate, so another rate needs a new one. Without a usable
  // source recording_ is still set, but gather adds no samples.
  if (!r.level || r.level->rate() != r.rate) r.level = std::make_unique<SpeechLevel>(r.rate);
  r.level->restart();
  r.reports.clear();
  recording_ = true;
}

// A receiver may call this from inside poll's report loop, which recording_ then ends. Leftover
// reports are dropped by the next startRecorder.
void DesktopHost::stopRecorder() {
  recorder_->closeMic();
  recorder_->pending.clear();
  recording_ = false;
}

void DesktopHost::poll(engine::World& world) {
  double now = world.time().realtime();
  toasts_->advance(now, options_.toastSeconds);
  while (!outbox_.empty()) {
    // Taken off the queue before delivery, since the receiver may call the host again and queue
    // another message, which this loop then sends too.
    Message m = std::move(outbox_.front());
    outbox_.pop_front();
    engine::deliverHostMessage(world, m.object, m.method, m.arg);
  }
  signIn_->poll(
      world,
      [&world](const std::string& o, const std::string& m, const std::string& a) {
        engine::deliverHostMessage(world, o, m, a);
      },
      [this](const std::string& text) { toasts_->queue.push_back(text); });
  if (!recording_) return;
  Recorder& r = *recorder_;
  r.gather(now);
  r.level->push(r.pending, r.reports);
  r.pending.clear();
  // If a receiver restarts the recorder, startRecorder empties reports and the size check ends the
  // loop before an old index is read.
  size_t sent = 0;
  // A receiver may pause the recorder; stop reporting at once then.
  while (recording_ && sent < r.reports.size())
    engine::deliverHostMessage(world, r.target, "voiceCallback", formatVoiceLevel(r.reports[sent++]));
  if (recording_) r.reports.clear();
}

std::optional<std::string> DesktopHost::currentToast() const {
  // A toast counts as shown once poll has given it a start time.
  if (toasts_->queue.empty() || toasts_->shownSince < 0) return std::nullopt;
  return toasts_->queue.front();
}

size_t DesktopHost::queuedToasts() const { return toasts_->queue.size(); }

void DesktopHost::attach(engine::SoftwareRenderer& renderer) {
  std::weak_ptr<Toasts> weak = toasts_;
  renderer.addOverlay(
      [weak](engine::SoftwareRenderer& g) {
        auto t = weak.lock();
        if (!t || t->queue.empty() || t->shownSince < 0) return;
        const std::string& text = t->queue.front();
        constexpr int kFont = 40;
        constexpr float kMaxWidth = 1500, kPadX = 48, kPadY = 26;
        engine::Vec2 size = g.measureText(text, kFont);
        // Text 3100 wide gives ceil(3100 / 1500) = 3 lines; the panel is then 1500 + 96 = 1596
        // wide, centred on x = 960.
        float lines = std::max(1.0f, std::ceil(size.x / kMaxWidth));
        float w = std::min(size.x, kMaxWidth) + 2 * kPadX, h = size.y * lines + 2 * kPadY;
        engine::Rect panel{960 - w / 2, 150, w, h};
        g.fillPanel(panel, {0.2f, 0.2f, 0.2f, 0.9f}, h / 2);
        g.drawText(text, {panel.x + kPadX, panel.y + kPadY, panel.width - 2 * kPadX, panel.height - 2 * kPadY}, kFont,
                   4, {1, 1, 1, 1});
      },
      [weak]() -> uint64_t {
        auto t = weak.lock();
        if (!t || t->queue.empty() || t->shownSince < 0) return 0;
        // 0 stands for no toast, so the lowest bit is set to keep a shown toast's value apart from
        // it.
        return std::hash<std::string>{}(t->queue.front()) | 1;
      });
}

}  // namespace host
