// Video decoding against the clock. 1) Throughput: every frame of the clip decoded and converted
// to RGBA as fast as the worker can. 2) Playback: a video player in a world stepped at 60 Hz in
// real time, never waiting for the decoder, over the whole clip: frames dropped, frames shown
// more than one frame late, decode CPU per second of video, and main-thread cost per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/MediaTypes.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

static double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Asks one decoder for each frame time in order. The clock starts before the decoder is
// constructed, so opening the clip counts towards the wall time.
static void throughput(const std::shared_ptr<const std::vector<uint8_t>>& file, const VideoInfo& info) {
  const auto t0 = Clock::now();
  VideoDecoder dec(file, 0, 0);
  dec.waitReady(60);
  std::vector<uint8_t> pixels(static_cast<size_t>(info.width) * info.height * 4);
  // Adding 0.5 rounds to the nearest whole frame: 10 s at 29.97 fps is 299.7, which gives 300
  // instead of 299.
  const long long frames = static_cast<long long>(info.length * info.frameRate + 0.5);
  long long shown = 0;
  for (long long k = 0; k < frames; ++k) {
    double at = -1;
    // Only a successful present counts, so the printed "shown of frames" reveals frames that never
    // came.
    if (dec.present(static_cast<double>(k) / info.frameRate, 60, pixels, &at)) ++shown;
  }
  const double wall = secondsSince(t0);
  std::printf("throughput: %lld of %lld frames in %.2f s wall (%.0f fps); worker CPU %.2f s (%.2f ms per frame)\n",
              shown, frames, wall, shown / wall, dec.decodeCpuSeconds(), 1000 * dec.decodeCpuSeconds() / shown);
}

// Steps a world against the wall clock and times only world.step, so the sleep between frames
// stays out of the main-thread cost. It ends once the player's time reaches the given seconds or
// the player stops.
static void playback(const std::shared_ptr<VideoClip>& clip, double seconds) {
  // The process id keeps runs going on at the same time out of each other's directories.
  auto root = std::filesystem::temp_directory_path() / ("bench-video-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "assets" / "builtin");
  std::filesystem::create_directories(root / "assets" / "scenes");
  {
    World world(World::Options{root / "assets", root / "data"});
    registerMediaTypes(world.registry());
    VideoPlayer::setFrameWait(0);  // as in a window: never block the frame
    SceneObject* o = world.createObject("video");
    // The object stays inactive until the player has its clip and playOnAwake is off, so playback
    // begins with the explicit play() below.
    o->setActive(false);
    auto* v = o->addComponent<VideoPlayer>();
    v->playOnAwake = false;
    v->setClip(clip);
    o->setActive(true);
    v->play();
    const double frame = 1.0 / 60;
    auto next = Clock::now();
    auto last = next;
    double worstStep = 0, sumStep = 0;
    long long steps = 0;
    const auto t0 = Clock::now();
    // A player still preparing may not count as playing yet, so that state keeps the loop alive
    // too. The limit of seconds + 5 ends the run if the clip never gets ready or falls far behind.
    while ((v->isPlaying() || !v->isPrepared()) && secondsSince(t0) < seconds + 5) {
      const auto now = Clock::now();
      const float dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
      last = now;
      const auto s0 = Clock::now();
      // The step gets the real time since the last one, so a 40 ms hitch is passed on as 0.04 s.
      // The fixed 1/60 stands in when the clock has not advanced.
      world.step(dt > 0 ? dt : static_cast<float>(frame));
      const double cost = secondsSince(s0);
      worstStep = std::max(worstStep, cost);
      sumStep += cost;
      ++steps;
      if (v->time() >= seconds) break;
      // Deadlines advance from the previous deadline, not from now, so oversleeping does not add
      // up. After a 50 ms step those at 16.7 and 33.3 ms have already passed, and sleep_until
      // returns at once until the loop catches up.
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
      std::this_thread::sleep_until(next);
    }
    const double played = v->time();
    // The CPU share is decode time over video time played: 3 s for 60 s prints 5%. The two max
    // calls keep the divisors above zero when nothing was played.
    std::printf(
        "playback: %.1f s of video at 60 Hz: %zu frames dropped, %zu shown late by more than one frame; "
        "decode CPU %.2f s (%.0f%% of one core); main thread %.3f ms per frame on average, %.2f ms worst\n",
        played, v->droppedFrames(), v->lateFrames(), v->decodeCpuSeconds(),
        100 * v->decodeCpuSeconds() / std::max(played, 1e-9), 1000 * sumStep / std::max<long long>(steps, 1),
        1000 * worstStep);
  }
  // Runs after the inner block has destroyed the world that was using these directories.
  std::filesystem::remove_all(root);
}

// Takes a clip path and a playback length in seconds, 60 by default; the length limits only
// playback, while throughput goes through the whole clip.
int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : PINYIN_BENCH_CLIP;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
  auto bytes = files::readBytes(path);
  if (!bytes) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  auto clip = decodeVideoFile(*bytes, path);
  if (!clip->file) return 1;
  std::printf("clip: %dx%d, %.2f fps, %.2f s, %s sound, %.1f MB\n", clip->width, clip->height, clip->frameRate,
              clip->length, clip->hasAudio ? "with" : "no", bytes->size() / 1e6);
  VideoInfo info{clip->length, clip->frameRate, clip->width, clip->height, clip->hasAudio};
  throughput(clip->file, info);
  playback(clip, seconds);
  return 0;
}
