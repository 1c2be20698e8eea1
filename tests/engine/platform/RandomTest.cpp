/*
 * Tests the static Random functions, which draw from shared state, so a sequence depends on the
 * last seed() and on the draws made since. Integer ranges exclude the upper end, while the float
 * checks allow it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      out.push_back(static_cast<float>(Random::range(0, 1000)));
      out.push_back(Random::value());
      out.push_back(Random::rangeFloat(-1.f, 1.f));
    }
    return out;
  };
  Random::seed(1234);
  auto a = draw();
  Random::seed(1234);
  EXPECT_EQ(draw(), a);
  Random::seed(4321);
  EXPECT_NE(draw(), a);
}

TEST(Random, RangesStayInBounds) {
  Random::seed(7);
  std::set<int> seen;
  // With 2000 draws from seven values, missing one is very unlikely, and the fixed seed makes the
  // outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    int r = Random::range(-3, 4);
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 4);
    seen.insert(r);
    float f = Random::rangeFloat(2.f, 2.5f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 2.5f);
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
  EXPECT_EQ(seen.size(), 7u);  // every value in [-3, 4) shows up
}

TEST(Random, EmptyRangesGiveTheLowerEnd) {
  EXPECT_EQ(Random::range(5, 5), 5);
  EXPECT_EQ(Random::range(5, 2), 5);
  EXPECT_EQ(Random::rangeFloat(1.5f, 1.5f), 1.5f);
  // A range of width one at the lowest int leaves a single possible result.
  EXPECT_EQ(Random::range(std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1),
            std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace engine
