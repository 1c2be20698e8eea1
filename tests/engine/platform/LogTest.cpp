/*
 * Checks how log excerpts are cut: the limit counts bytes of text, without the suffix, and backs
 * up to a character boundary, so "ab错字" at 4 keeps 2 bytes because 错 takes bytes 3 to 5.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(LogExcerpt, KeepsShortTextAndCutsLongTextAtACharacter) {
  struct Case {
    std::string text;
    size_t max;
    std::string excerpt;
  } cases[] = {
      {"", 4, ""},
      {"abcd", 4, "abcd"},
      {"abcde", 4, "abcd…(5 bytes)"},
      {"ab错字", 4, "ab…(8 bytes)"},  // never half a character
      {std::string(100000, 'x'), 300, std::string(300, 'x') + "…(100000 bytes)"},
  };
  for (auto& c : cases) EXPECT_EQ(logExcerpt(c.text, c.max), c.excerpt) << c.text.substr(0, 20);
  EXPECT_EQ(logExcerpt(std::string(1000, 'y')).size(), kLogExcerptBytes + std::string("…(1000 bytes)").size());
}

}  // namespace
}  // namespace engine
