/*
 * Pins down the number parsers with tables of texts and results. The whole text must be one
 * number, so spaces, trailing characters, doubled signs and values out of range give nullopt
 * instead of a partial or clamped result. formatFloat is tested as the inverse of parseDouble.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/Parse.h"

namespace engine {
namespace {

TEST(Parse, Int32Table) {
  struct Case {
    const char* text;
    std::optional<int32_t> want;
  };
  // The limits come in pairs, the last value that fits and the first that does not. One leading
  // sign and leading zeros are accepted, a base prefix is not.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"++1", std::nullopt},
      {"--1", std::nullopt},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInt32(c.text), c.want) << '"' << c.text << '"';
}

TEST(Parse, Int64Range) {
  EXPECT_EQ(parseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(parseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(parseInt64("2147483648"), 2147483648LL);
  EXPECT_EQ(parseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parseInt64("1_000"), std::nullopt);
}

TEST(Parse, DoubleTable) {
  struct Case {
    const char* text;
    std::optional<double> want;
  };
  // 1e999 is well formed but too large for a double, so it is refused and not turned into
  // infinity.
  const Case cases[] = {
      {"0", 0.0},
      {"0.5", 0.5},
      {"+0.5", 0.5},
      {"-2.25", -2.25},
      {".5", 0.5},
      {"3", 3.0},
      {"1e3", 1000.0},
      {"-1.5E-2", -0.015},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"1,5", std::nullopt},
      {"1.5x", std::nullopt},
      {" 1.5", std::nullopt},
      {"1e999", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDouble(c.text), c.want) << '"' << c.text << '"';
}

TEST(Parse, FormatFloatIsShortestAndRoundTrips) {
  EXPECT_EQ(formatFloat(0.5), "0.5");
  EXPECT_EQ(formatFloat(1.0), "1");
  EXPECT_EQ(formatFloat(-3.0), "-3");
  EXPECT_EQ(formatFloat(0.1), "0.1");
  // 0.1 + 0.2 is not the double nearest to 0.3 and needs 17 digits to come back unchanged, so the
  // exact comparison below catches a format that rounds.
  for (double v : {0.1 + 0.2, 1.0 / 3.0, 123456.789, -1e-7, 6.02214076e23}) {
    auto back = parseDouble(formatFloat(v));
    ASSERT_TRUE(back) << formatFloat(v);
    EXPECT_EQ(*back, v);
  }
}

}  // namespace
}  // namespace engine
