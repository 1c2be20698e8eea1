// Animation and timeline sampling of a lesson-like scene: 200 animated objects with 3 curves each
// and one timeline of 50 tracks, stepped a frame at a time; also counts heap allocations per
// steady frame. The argument picks the parts: 1 animators, 2 activation tracks, 4 animation
// tracks, 8 audio tracks (15: everything). Showing and hiding objects runs the world's
// enable/disable callbacks, which allocate; the sampling itself allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Relaxed order is enough for this counter: it is a plain tally, and no other data is published
// through it.
std::atomic<long> g_allocs{0};
}
// Replaces the global operator new for the whole program, so allocations made inside the world
// count too. A size of zero asks malloc for one byte, since malloc(0) may return null and would
// look like a failure.
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// Builds a 2 s clip with nine keys per curve, 0.25 s apart. Values are a fixed pattern of tenths
// times scale: for c = 2 and k = 3, (111 + 22) % 10 = 3 gives 0.3 * scale.
std::shared_ptr<AnimationClip> threeCurves(float scale) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 2;
  const char* props[] = {"position.x", "rotation.z", "alpha"};
  for (int c = 0; c < 3; ++c) {
    ClipCurve curve;
    AnimationClip::parseProperty(props[c], curve);
    for (int k = 0; k <= 8; ++k)
      curve.curve.keys.push_back({k * 0.25f, scale * static_cast<float>((k * 37 + c * 11) % 10) / 10, 0, 0,
                                  c == 1 ? KeyMode::Linear : KeyMode::Smooth});
    curve.curve.prepare({});
    clip->curves.push_back(std::move(curve));
  }
  return clip;
}

void BM_AnimatorsAndTimeline(benchmark::State& state) {
  Log::setQuiet(true);
  auto tmp = std::filesystem::temp_directory_path() / "pinyin-bench-anim";
  World world({tmp / "assets", tmp / "data"});
  registerEngineTypes(world.registry());
  auto shared = threeCurves(1);
  // & binds tighter than ?:, so this tests bit 1 of the argument: 15 gives 200 animators, 8 gives
  // none.
  for (int i = 0; i < (state.range(0) & 1 ? 200 : 0); ++i) {
    SceneObject* o = world.createObject("a" + std::to_string(i));
    o->addComponent<SpriteRenderer>();
    auto* a = o->addComponent<Animator>();
    AnimatorController c;
    c.states.push_back({"loop", 2.0 + (i % 5) * 0.25, true, "", {}, shared});
    a->setController(c);
  }
  SceneObject* director = world.createObject("Director");
  auto* t = director->addComponent<Timeline>();
  t->duration = 10;
  t->wrapMode = WrapMode::Loop;
  auto audio = std::make_shared<AudioClip>();
  audio->length = 1.5;
  auto trackClip = threeCurves(3);
  for (int i = 0; i < 50; ++i) {
    SceneObject* target = world.createObject("t" + std::to_string(i));
    target->addComponent<SpriteRenderer>();
    TimelineTrack tr;
    // Of the 50 tracks every fifth is audio (10); the remaining odd i are animation (20) and the
    // remaining even i activation (20).
    tr.kind = i % 5 == 0 ? TrackKind::Audio : (i % 2 ? TrackKind::Animation : TrackKind::Activation);
    if (tr.kind == TrackKind::Audio) {
      auto* src = target->addComponent<AudioSource>();
      src->playOnAwake = false;
      tr.audio = audio;
    }
    tr.target.reset(target);
    // Starts run from 0 to 7.2 s, so the last tracks end at 9.2 s, inside the 10 s duration.
    tr.start = (i % 10) * 0.8;
    tr.end = tr.start + 2;
    tr.clip = trackClip;
    tr.loop = true;
    // Target objects are made whatever the argument; only the tracks are filtered, so argument 1
    // plays an empty timeline.
    if (state.range(0) & (tr.kind == TrackKind::Audio ? 8 : tr.kind == TrackKind::Animation ? 4 : 2))
      t->tracks.push_back(tr);
  }
  t->play();
  // 700 steps of 1/64 s make about 10.9 s, past the 10 s loop point, so first-time allocations
  // fall before the counter is read.
  for (int i = 0; i < 700; ++i) world.step(1.0f / 64);  // starts, a whole timeline loop, warm-up
  long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    world.step(1.0f / 64);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_AnimatorsAndTimeline)
    ->ArgName("parts")
    ->Arg(15)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
