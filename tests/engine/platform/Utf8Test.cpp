/*
 * Checks validUtf8 and utf8Prefix against tables of byte strings, from well-formed text through
 * malformed sequences to limits that fall inside a character.
 */
#include <gtest/gtest.h>

#include "engine/platform/Utf8.h"

namespace engine {
namespace {

TEST(Utf8, ValidAndMalformedSequences) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"alreadyPlayscName&01a", true},
      {"错字|学", true},
      {"\xF0\x9F\x98\x80", true},   // four bytes
      {"\xE5\xAD", false},          // cut inside a character
      {"\xAD", false},              // stray continuation byte
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xFF", false},
      {std::string("a\0b", 3), true},
  };
  // PrintToString escapes unprintable bytes, so a malformed case stays readable in the failure
  // message.
  for (auto& c : cases) EXPECT_EQ(validUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8, PrefixNeverCutsACharacter) {
  struct Case {
    std::string text;
    size_t max;
    std::string prefix;
  } cases[] = {
      {"abc", 5, "abc"}, {"abc", 2, "ab"},    {"错字", 3, "错"}, {"错字", 4, "错"},
      {"错字", 5, "错"}, {"错字", 6, "错字"}, {"错", 2, ""},     {"a错", 0, ""},
  };
  // The limit counts bytes: "错字" is two characters of three bytes, so limits 3, 4 and 5 all give
  // "错", and "错" with limit 2 gives an empty string.
  for (auto& c : cases) EXPECT_EQ(utf8Prefix(c.text, c.max), c.prefix) << c.text << " " << c.max;
}

}  // namespace
}  // namespace engine
