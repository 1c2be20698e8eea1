// The waits between retries of a failing server call.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Random.h"
#include "net/RetryBackoff.h"

namespace pinyin::test {

// Each wait may stray 20% from its base but never exceeds 60 seconds: base 32 allows 25.6 to 38.4,
// base 60 only 48 to 60.
TEST(RetryBackoff, DoublesFromTwoUpToSixtyWithSpreadAndStartsOverAfterASuccess) {
  const double bases[] = {2, 4, 8, 16, 32, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60};
  for (uint32_t seed : {1u, 2u, 3u}) {
    engine::Random::seed(seed);
    RetryBackoff backoff;
    double low = 60, high = 0;
    for (double base : bases) {
      double wait = backoff.next();
      EXPECT_GE(wait, base * 0.8) << base;
      EXPECT_LE(wait, std::min(60.0, base * 1.2)) << base;
      // Only waits at the cap are compared, since lower ones differ by doubling anyway.
      if (base == 60) low = std::min(low, wait), high = std::max(high, wait);
    }
    EXPECT_LT(low, high) << "the waits are spread";
    backoff.reset();
    // Back to base 2, so at most 2.4 seconds.
    EXPECT_LE(backoff.next(), 2 * 1.2);
  }
}

}  // namespace pinyin::test
