// The recorder's speech level and the tone classifier on one second of a voice-like buzz gliding
// through a noisy room. items_per_second is seconds of sound per second: above 1 keeps up live.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "host/voice/SpeechLevel.h"
#include "host/voice/Tone.h"

namespace {

std::vector<int16_t> glide(int rate, double seconds) {
  std::mt19937 random(3);
  std::normal_distribution<double> hiss(0, 300);
  std::vector<int16_t> out(static_cast<size_t>(rate * seconds));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / rate;
    phase += 2 * std::numbers::pi * (180 + 80 * t) / rate;
    const double voice = t > 0.3 ? 6000 * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase)) : 0;
    out[i] = static_cast<int16_t>(voice + hiss(random));
  }
  return out;
}

void BM_SpeechLevel(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const std::vector<int16_t> sound = glide(rate, 1.0);
  host::SpeechLevel level(rate);
  std::vector<double> reports;
  for (auto _ : state) {
    level.restart();
    reports.clear();
    level.push(sound, reports);
    benchmark::DoNotOptimize(reports.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeechLevel)->Arg(16000)->Arg(22050)->Arg(48000);

void BM_ClassifyTone(benchmark::State& state) {
  const std::vector<int16_t> sound = glide(22050, 1.0);
  for (auto _ : state) benchmark::DoNotOptimize(host::classifyTone(sound, 22050, {8, 16}));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyTone);

}  // namespace
