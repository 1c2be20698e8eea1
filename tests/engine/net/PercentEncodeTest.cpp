/*
 * Checks percentEncode against a table of pairs: each byte outside the unreserved set becomes %
 * and two uppercase hex digits, so ü, C3 BC in UTF-8, gives %C3%BC.
 */
#include <gtest/gtest.h>

#include "engine/net/PercentEncode.h"

namespace engine {
namespace {

TEST(PercentEncode, EncodesEverythingButUnreservedCharacters) {
  const std::pair<std::string, std::string> table[] = {
      {"", ""},
      {"AZaz09", "AZaz09"},
      {"-._~", "-._~"},
      {"a b", "a%20b"},
      {"a&b=c", "a%26b%3Dc"},
      {"1+1", "1%2B1"},
      {"/?#%", "%2F%3F%23%25"},
      {"拼音", "%E6%8B%BC%E9%9F%B3"},
      {"ü", "%C3%BC"},
      {std::string("\0\xff", 2), "%00%FF"},
  };
  for (const auto& [in, out] : table) EXPECT_EQ(percentEncode(in), out) << in;
}

}  // namespace
}  // namespace engine
