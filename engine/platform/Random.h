#pragma once
// One seedable random generator for the whole program; use from the main thread.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void seed(uint32_t seed);
  // [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  static int range(int minInclusive, int maxExclusive);
  // [min, max], both ends included.
  static float rangeFloat(float min, float max);
  // [0, 1], both ends included.
  static float value();

  static std::mt19937& generator();
};

}  // namespace engine
