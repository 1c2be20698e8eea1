/*
 * Draws every number from one shared Mersenne Twister, so a given seed repeats the whole sequence
 * of calls.
 */
#include "engine/platform/Random.h"

namespace engine {

std::mt19937& Random::generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}

void Random::seed(uint32_t seed) { generator().seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the -1: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(generator());
}

float Random::value() {
  // A full 32-bit draw over its maximum reaches both 0 and 1.
  double v = static_cast<double>(generator()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(v);
}

float Random::rangeFloat(float min, float max) {
  // Written as a negation so that a NaN bound also returns min.
  if (!(max > min)) return min;
  float v = min + (max - min) * value();
  // Float rounding can push the sum just past max.
  return v > max ? max : v;
}

}  // namespace engine
