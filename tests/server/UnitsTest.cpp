// Progress text checks, lesson counting, the download form and the command line.
#include <gtest/gtest.h>

#include "AppReader.h"
#include "server/Options.h"
#include "server/ProgressText.h"
#include "server/Validate.h"

namespace pinyin::server::test {
namespace {

TEST(ServerProgressText, WhatCanBeStored) {
  struct Case {
    std::string text;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"alreadyPlayscName&01a02o_canNnm&2_CuowuNum&0_CuowuZi&null_isalreadyPlayscName&True_iscanNnm&True_"
       "PlayeDay&2024年3月5日_PlayNnm&0",
       true},
      {"CuowuZi&|大|小", true},
      {"a&", true},
      {"a&b&c", true},  // the app splits at the first "&"
      {"", false},
      {"a", false},
      {"&b", false},
      {"a&b_", false},
      {"a&1_a&2", false},
      {"a&1,2", false},
      {"a&\"", false},
      {"a&\\", false},
      {"a&\n", false},
  };
  for (const Case &c : cases) EXPECT_EQ(!progressTextProblem(c.text).has_value(), c.ok) << c.text;
}

TEST(ServerProgressText, CountsDistinctLessons) {
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"alreadyPlayscName&01a02o03e", 3},
      {"canNnm&2_alreadyPlayscName&01a24zh63ying", 3},
      {"alreadyPlayscName&01a02o01a", 2},
      {"alreadyPlayscName&null", 0},
      {"alreadyPlayscName&", 0},
      {"canNnm&2", 0},
      {"PlayeDay&01a_alreadyPlayscName&05i", 1},
  };
  for (const auto &[text, count] : cases) EXPECT_EQ(countLessons(text), count) << text;
}

TEST(ServerProgressText, DownloadFormSurvivesTheAppReader) {
  const std::string progress = "alreadyPlayscName&01a_PlayeDay&2024年3月5日_CuowuZi&|大:x";
  std::string reply = progressReply(12, progress, 1);
  EXPECT_EQ(reply, "{\"id\":12,\"progress\":\"" + progress + "\",\"star\":1}");
  auto entries = appReadsProgress(reply);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->at("CuowuZi"), "|大:x");
  EXPECT_EQ(entries->at("PlayeDay"), "2024年3月5日");
}

TEST(ServerValidate, ClientValues) {
  EXPECT_TRUE(validOpenid("oXyz_-123ABC"));
  EXPECT_TRUE(validOpenid(std::string(128, 'a')));
  EXPECT_FALSE(validOpenid(std::string(129, 'a')));
  for (const std::string bad : {"", "a b", "a,b", "a\"b", "a\\b", "a\x01", "é"}) EXPECT_FALSE(validOpenid(bad)) << bad;
  EXPECT_TRUE(validMobile("13912345678"));
  for (const std::string bad : {"1391234567", "139123456789", "23912345678", "1391234567a"})
    EXPECT_FALSE(validMobile(bad)) << bad;
  EXPECT_TRUE(validUrl(""));
  EXPECT_TRUE(validUrl("https://x/y.png"));
  EXPECT_FALSE(validUrl("ftp://x"));
  EXPECT_FALSE(validUrl("http://x y"));
  const std::string base = "http://res.test:8765";
  EXPECT_TRUE(validAvatarUrl("", base));
  EXPECT_TRUE(validAvatarUrl(base + "/pages/avatar.png", base));
  for (const std::string bad : {"http://other/a.png", "http://res.test:87650/a.png", "http://res.test:8765",
                                "http://res.test:8765@evil/a.png", "ftp://res.test:8765/a"})
    EXPECT_FALSE(validAvatarUrl(bad, base)) << bad;
}

TEST(ServerOptions, CommandLine) {
  auto parsed = parseOptions({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.host, "127.0.0.1");
  EXPECT_EQ(parsed.options.port, 8765);
  EXPECT_FALSE(parsed.options.dev);

  parsed =
      parseOptions({"--listen", "0.0.0.0:9000", "--db", "x.db", "--content", "c", "--dev", "--dev-code", "123456"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.host, "0.0.0.0");
  EXPECT_EQ(parsed.options.port, 9000);
  EXPECT_EQ(parsed.options.db, "x.db");
  EXPECT_EQ(parsed.options.content, "c");
  EXPECT_EQ(parsed.options.devCode, "123456");
  EXPECT_EQ(parseOptions({"--threads", "64"}).options.threads, 64);
  EXPECT_EQ(parseOptions({"--per-address", "16"}).options.perAddress, 16);
  EXPECT_EQ(parseOptions({"--resource-base", "https://res.test/"}).options.resourceBase, "https://res.test");
  EXPECT_EQ(parseOptions({"--listen", "[::1]:0"}).options.host, "::1");
  EXPECT_EQ(parseOptions({"--listen", ":8000"}).options.host, "127.0.0.1");

  for (const std::vector<std::string> &bad : std::vector<std::vector<std::string>>{{"--listen", "9000"},
                                                                                   {"--listen", "h:99999"},
                                                                                   {"--listen"},
                                                                                   {"--dev-code", "123456"},
                                                                                   {"--dev", "--dev-code", "12345"},
                                                                                   {"--bogus"},
                                                                                   {"--threads", "0"},
                                                                                   {"--threads", "x"},
                                                                                   {"--per-address", "0"},
                                                                                   {"--per-address", "70000"},
                                                                                   {"--resource-base", "res.test"},
                                                                                   {"--resource-base", "http://r/x"}})
    EXPECT_NE(parseOptions(bad).error, "") << bad[0];

  EXPECT_EQ(baseUrl("0.0.0.0", 8765), "http://127.0.0.1:8765");
  EXPECT_EQ(baseUrl("::1", 80), "http://[::1]:80");
}

}  // namespace
}  // namespace pinyin::server::test
